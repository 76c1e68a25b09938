/*
 * Runs the administration tool's options dialog for its four kinds of service: backup, restore,
 * validation and repair. Each Toon call stores the incoming settings and fills the two-column grid
 * with the rows OptieRijen gives for that mode. It then lays an editable combo box and a name
 * panel over the selected row. Whatever is typed or chosen in the combo box goes straight into
 * that row's value cell, so the grid always holds the current answers. On "Instellen" the cells
 * are read back by LeesOptieRijen, only the fields of the current mode change, and the dialog is
 * accepted. A Toon call must come before the dialog is shown, because the mode and the rows come
 * from it.
 */
#include "ui/frmOpties.h"

#include "ui/Vensterhulp.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the grid: option names on the left, their values on the right.
constexpr int kNaamKolom = 0;
constexpr int kWaardeKolom = 1;

} // namespace

// The name panel and the combo box are children of the grid's viewport, so the visualRect
// coordinates used to place them need no conversion.
TFAdminOpties::TFAdminOpties(QWidget* parent)
    : QDialog(parent)
    , sgOptions(new QTableWidget(this))
    , pnlOptionName(new QLabel(sgOptions->viewport()))
    , cbOptionValue(new QComboBox(sgOptions->viewport()))
    , Binstellen(new QPushButton(QStringLiteral("Instellen"), this))
    , BitBtn1(new QPushButton(QStringLiteral("Annuleren"), this)) {
    setObjectName(QStringLiteral("FAdminOpties"));
    sgOptions->setObjectName(QStringLiteral("sgOptions"));
    pnlOptionName->setObjectName(QStringLiteral("pnlOptionName"));
    cbOptionValue->setObjectName(QStringLiteral("cbOptionValue"));
    Binstellen->setObjectName(QStringLiteral("Binstellen"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setWindowTitle(QStringLiteral("Opties"));
    // No border icons, so no close box: the dialog ends with its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    sgOptions->setColumnCount(2);
    sgOptions->horizontalHeader()->hide();
    sgOptions->verticalHeader()->hide();
    sgOptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgOptions->setSelectionMode(QAbstractItemView::SingleSelection);
    sgOptions->setStyleSheet(QStringLiteral("QTableWidget { background: silver; }"));
    cbOptionValue->setEditable(true);
    // Rows are exactly as tall as the combo box, so the editor covers its cell without clipping.
    const int hoogte = cbOptionValue->sizeHint().height();
    sgOptions->verticalHeader()->setDefaultSectionSize(hoogte);
    sgOptions->setColumnWidth(kNaamKolom, 150);
    sgOptions->setColumnWidth(kWaardeKolom, 100);
    // The fixed width fits both columns (150 + 100) with a little to spare, plus the frame on both
    // sides.
    sgOptions->setFixedWidth(256 + 2 * sgOptions->frameWidth());
    pnlOptionName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlOptionName->setAutoFillBackground(true);
    pnlOptionName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(Binstellen);
    knoppen->addWidget(BitBtn1);
    auto* kolom = new QVBoxLayout(this);
    kolom->addWidget(sgOptions, 1, Qt::AlignHCenter);
    kolom->addLayout(knoppen);
    resize(287, 356);

    // Moving the current cell moves the editor with it; during Vul this signal is blocked, and Vul
    // places the editor itself.
    connect(sgOptions, &QTableWidget::currentCellChanged, this,
            [this](int rij, int, int, int) { PlaatsOptieEditor(rij); });
    // The value typed or chosen goes into its row's cell at once, so "Instellen" reads it.
    connect(cbOptionValue, &QComboBox::currentTextChanged, this, [this](const QString& tekst) {
        // The "tag" property names the row the combo box is editing; PlaatsOptieEditor sets it
        // each time it moves the editor.
        const int rij = cbOptionValue->property("tag").toInt();
        if (QTableWidgetItem* cel = sgOptions->item(rij, kWaardeKolom)) {
            cel->setText(tekst);
        }
    });
    connect(Binstellen, &QPushButton::clicked, this, &TFAdminOpties::BinstellenClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    CentreerOpScherm(*this);
}

TFAdminOpties::~TFAdminOpties() {
    // The global is cleared only when it points at this dialog, so deleting another instance
    // leaves it alone.
    if (FAdminOpties == this) {
        FAdminOpties = nullptr;
    }
}

void TFAdminOpties::ToonBackupOpties(fb::BackupOptions opties, bool verslag) {
    setWindowTitle(QStringLiteral("Backup opties"));
    BackupFlags = opties;
    ReportOnScreen = verslag;
    // Backup sets no page size here: the stored PageSize fills that slot of the values.
    Vul(TOptieModus::Backup, {static_cast<unsigned>(opties.toInt()), verslag, PageSize});
    // This runs after Vul, so it replaces the name that PlaatsOptieEditor just wrote for row 0.
    pnlOptionName->setText(QStringLiteral(" Transporteerbaar format"));
}

void TFAdminOpties::ToonTerugzetOpties(int paginagrootte, fb::RestoreOptions opties, bool verslag) {
    setWindowTitle(QStringLiteral("Backup terugzet opties"));
    PageSize = paginagrootte;
    RestoreFlags = opties;
    ReportOnScreen = verslag;
    Vul(TOptieModus::Terugzetten, {static_cast<unsigned>(opties.toInt()), verslag, paginagrootte});
}

void TFAdminOpties::ToonValideringsOpties(fb::RepairOptions opties) {
    setWindowTitle(QStringLiteral("Valideringsopties"));
    ValidateFlags = opties;
    // Validation takes ReportOnScreen and PageSize as they stand; BinstellenClick changes only
    // ValidateFlags in this mode.
    Vul(TOptieModus::Validering, {static_cast<unsigned>(opties.toInt()), ReportOnScreen, PageSize});
    pnlOptionName->setText(QStringLiteral("Valideer recordfragmenten"));
}

void TFAdminOpties::ToonReparatieOpties(fb::RepairOptions opties) {
    setWindowTitle(QStringLiteral("Reparatieopties"));
    RepairFlags = opties;
    Vul(TOptieModus::Reparatie, {static_cast<unsigned>(opties.toInt()), ReportOnScreen, PageSize});
    pnlOptionName->setText(QStringLiteral("Valideer recordfragmenten"));
}

void TFAdminOpties::Vul(TOptieModus modus, const TOptieWaarden& waarden) {
    modus_ = modus;
    // These start values are kept as the base that BinstellenClick hands to LeesOptieRijen.
    waarden_ = waarden;
    rijen_ = OptieRijen(modus, waarden);
    // Blocking the grid's signals keeps currentCellChanged quiet while the rows are cleared and
    // rebuilt.
    const QSignalBlocker stil(sgOptions);
    sgOptions->clearContents();
    sgOptions->setRowCount(static_cast<int>(rijen_.size()));
    for (int i = 0; i < static_cast<int>(rijen_.size()); ++i) {
        const TServiceOptieRij& rij = rijen_[static_cast<std::size_t>(i)];
        sgOptions->setItem(i, kNaamKolom, new QTableWidgetItem(rij.Naam));
        auto* waarde = new QTableWidgetItem(rij.Waarde);
        waarde->setForeground(QColor(Qt::blue));
        sgOptions->setItem(i, kWaardeKolom, waarde);
    }
    // With zero rows, PlaatsOptieEditor(0) returns at once because of its range check.
    sgOptions->setCurrentCell(0, kWaardeKolom);
    PlaatsOptieEditor(0);
}

void TFAdminOpties::PlaatsOptieEditor(int rij) {
    // Rejects -1 (there is no current row, for instance on a resize of an empty grid) and any row
    // past the list.
    if (rij < 0 || rij >= static_cast<int>(rijen_.size())) {
        return;
    }
    const TServiceOptieRij& def = rijen_[static_cast<std::size_t>(rij)];
    const QString waarde = sgOptions->item(rij, kWaardeKolom)->text();
    pnlOptionName->setGeometry(sgOptions->visualRect(sgOptions->model()->index(rij, kNaamKolom)));
    pnlOptionName->setText(def.Naam);
    pnlOptionName->show();
    {
        // Without the blocker, clear() and addItems() would fire currentTextChanged and overwrite
        // the cell before the stored value is put back.
        const QSignalBlocker stil(cbOptionValue);
        cbOptionValue->setProperty("tag", rij);
        cbOptionValue->clear();
        cbOptionValue->addItems(def.Keuzes);
        // A value not among the choices gives index -1, so nothing is selected; setEditText still
        // shows that value.
        const int index = cbOptionValue->findText(waarde);
        cbOptionValue->setCurrentIndex(index);
        cbOptionValue->setEditText(waarde);
    }
    QRect cel = sgOptions->visualRect(sgOptions->model()->index(rij, kWaardeKolom));
    // The combo box gets a fixed left edge and width, not the cell's own horizontal extent.
    cel.setLeft(153);
    cel.setWidth(100);
    cbOptionValue->setGeometry(cel);
    cbOptionValue->show();
    // Focus is taken only when the dialog is on screen, not while it is filled beforehand.
    if (isVisible()) {
        cbOptionValue->setFocus();
    }
}

QStringList TFAdminOpties::Waarden() const {
    QStringList cellen;
    for (int i = 0; i < sgOptions->rowCount(); ++i) {
        cellen.append(sgOptions->item(i, kWaardeKolom)->text());
    }
    return cellen;
}

void TFAdminOpties::BinstellenClick() {
    // The cells are read back as text against waarden_, the values of the last fill.
    const TOptieWaarden uit = LeesOptieRijen(modus_, Waarden(), waarden_);
    switch (modus_) {
    case TOptieModus::Backup:
        // The flags travel as an unsigned number in TOptieWaarden and are turned back into the
        // option set here.
        BackupFlags = fb::BackupOptions::fromInt(static_cast<int>(uit.Vlaggen));
        ReportOnScreen = uit.Verslag;
        break;
    case TOptieModus::Terugzetten:
        RestoreFlags = fb::RestoreOptions::fromInt(static_cast<int>(uit.Vlaggen));
        ReportOnScreen = uit.Verslag;
        PageSize = uit.Paginagrootte;
        break;
    case TOptieModus::Validering:
        ValidateFlags = fb::RepairOptions::fromInt(static_cast<int>(uit.Vlaggen));
        break;
    case TOptieModus::Reparatie:
        RepairFlags = fb::RepairOptions::fromInt(static_cast<int>(uit.Vlaggen));
        break;
    }
    accept();
}

void TFAdminOpties::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The editor's geometry comes from visualRect, so it must be placed again whenever the grid is
    // laid out anew.
    PlaatsOptieEditor(sgOptions->currentRow());
}
