/*
 * Builds and runs the main employee window: a record navigator, a panel of base fields and five
 * tab pages of data-bound controls, with a menu bar and pop-up menus whose handlers run through
 * widgets::runGuarded. The window is made before the data module. KoppelGegevens later binds the
 * six data sources to the CDU tables and enables commands by the user's rights, and KoppelActies
 * makes menu items and report buttons follow actions of the command unit. WerkPopupsBij and
 * WerkOpdrachtenBij recompute enabled states from the tables, and the data module reshapes the
 * window through Verberg, VerwijderTabblad and similar setters. Closing saves, closes the database
 * and may make a backup.
 */
#include "ui/FormWerknemer_SA.h"

#include "core/basis/BackUp.h"
#include "core/basis/Datumfuncties.h"
#include "core/basis/Inlogwaarden.h"
#include "core/basis/Werknemerselectie.h"
#include "core/beheer/Jaarovergang.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "core/berekening/WerknemerControles.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Periodefuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/rapporten/Rapportcommandos.h"
#include "core/rooster/CheckRooster.h"
#include "data/Error.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Colours.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/FormPrint.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/Shell.h"
#include "system/ShowException.h"
#include "ui/CentralCommandUnit.h"
#include "ui/DBDateTimePicker.h"
#include "ui/DOptie.h"
#include "ui/DSelectie.h"
#include "ui/DZoeken.h"
#include "ui/FormAanstelling.h"
#include "ui/FormJaarkeuze.h"
#include "ui/FormRapGen2.h"
#include "ui/FormWizard.h"
#include "ui/Hulp.h"
#include "ui/JaarOvergang.h"
#include "ui/Productbeeld.h"
#include "ui/Vensterhulp.h"
#include "ui/frmAdminToolU.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DataSource.h"
#include "widgets/Make.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <vector>

namespace {

using NavKnop = widgets::DBNavigator::Button;

// The info background: data that the user may read but not change.
const QColor kAlleenLezen = sys::colours::InfoBackground;
// The host appears twice: in the web address that MINaarWWW opens and in that item's caption.
const QString kWebhost = QStringLiteral("www.morvelsoftware.example");

// Null until the data module exists; every caller tests for null before using the table.
data::DataSet* Werknemers() {
    return CDU ? CDU->TbWerknemer.get() : nullptr;
}

// A status panel that takes the room the status bar leaves it, whatever its text: a text wider
// than that room ends in "..." and shows whole in the tool tip.
class TStatuspaneel : public QLabel {
public:
    // With the horizontal size policy set to Ignored, the text's width never enters the status
    // bar's size, so a long text cannot widen the fixed-size window; the layout gives the panel
    // whatever width is left.
    explicit TStatuspaneel(QWidget* parent)
        : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    // The tip carries the whole text only when the painted text was cut off. Showing an empty text
    // hides any tip, and returning true keeps QLabel from showing its own tool tip.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            const auto* hint = static_cast<QHelpEvent*>(e);
            QToolTip::showText(hint->globalPos(), Past() ? QString() : text(), this);
            return true;
        }
        return QLabel::event(e);
    }

    // Replaces all of the label's painting: only the frame and the left-aligned, vertically
    // centred text are drawn, so alignment, pixmaps or rich text set on the label never show.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect vlak = Tekstvlak();
        painter.drawText(vlak, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, vlak.width()));
    }

private:
    // Indented from the frame as a plain label's text is.
    QRect Tekstvlak() const {
        // Half the width of an x, so the text starts where a plain label's indent would put it.
        const int inspringen = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        return contentsRect().adjusted(margin() + inspringen, margin(), -margin(), -margin());
    }

    // Measured against the same area that paintEvent draws into, so the tool-tip rule and the
    // elision always agree.
    bool Past() const { return fontMetrics().horizontalAdvance(text()) <= Tekstvlak().width(); }
};

// Returns the control so that a member can be created, named, bound and given a hint in one
// assignment; T must offer setDataSource and setDataField.
template <typename T>
T* Gebonden(T* control, const char* naam, widgets::DataSource* bron, const char* veld,
            const QString& hint) {
    control->setObjectName(QString::fromLatin1(naam));
    control->setDataSource(bron);
    control->setDataField(QString::fromLatin1(veld));
    control->setToolTip(hint);
    return control;
}

// Each button is reparented into a column without margins; the final stretch keeps the buttons at
// the top however tall the page is.
QWidget* Knoppenkolom(QWidget* ouder, std::initializer_list<QPushButton*> knoppen) {
    auto* kolom = new QWidget(ouder);
    auto* l = new QVBoxLayout(kolom);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (QPushButton* k : knoppen) {
        k->setParent(kolom);
        l->addWidget(k);
    }
    l->addStretch();
    return kolom;
}

// A menu that shows the status tip of a greyed item on the window's status line while the
// mouse is on it: a menu shows the status tips of enabled items only, and a greyed command's
// tip says why it is greyed. The tip goes when the mouse leaves the item or the menu closes.
class TMenu final : public QMenu {
public:
    // venster receives the status tips; the menu itself belongs to ouder, the menu bar.
    TMenu(const QString& titel, QWidget* ouder, QWidget* venster)
        : QMenu(titel, ouder)
        , venster_(venster) {}

protected:
    // Over an enabled item the menu sends that item's tip itself, so getoond_ is cleared. The next
    // greyed item's tip is then sent again even when it equals the one this menu sent last. Over a
    // separator or empty space the status line is cleared.
    void mouseMoveEvent(QMouseEvent* event) override {
        QMenu::mouseMoveEvent(event);
        const QAction* a = actionAt(event->position().toPoint());
        if (a != nullptr && a->isEnabled() && !a->isSeparator()) {
            getoond_.clear(); // the menu showed the item's own tip in place of this one
            return;
        }
        Toon(a != nullptr && !a->isSeparator() ? a->statusTip() : QString());
    }
    void leaveEvent(QEvent* event) override {
        QMenu::leaveEvent(event);
        Toon(QString());
    }
    void hideEvent(QHideEvent* event) override {
        QMenu::hideEvent(event);
        Toon(QString());
    }

private:
    // Sending only on a change stops every mouse move from posting another event; the main window
    // puts the tip of a QStatusTipEvent on its status line.
    void Toon(const QString& tip) {
        if (tip == getoond_) {
            return;
        }
        getoond_ = tip;
        QStatusTipEvent e(tip);
        QCoreApplication::sendEvent(venster_, &e);
    }

    QWidget* venster_;
    QString getoond_;
};

// The application's style with hints that show after half a second.
class THintStijl final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* optie, const QWidget* widget,
                  QStyleHintReturn* terug) const override {
        // The delay is in milliseconds; every other hint goes to the base style.
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 500;
        }
        return QProxyStyle::styleHint(hint, optie, widget, terug);
    }
};

} // namespace

// QUrl joins the scheme, host and fixed path into one address.
QString WebadresMaker() {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(kWebhost);
    url.setPath(QStringLiteral("/kervamo.htm"));
    return url.toString();
}

// The address the help mail is sent to, used by MailadresHulp.
QString SupportadresMaker() {
    return QStringLiteral("support@morvelsoftware.example");
}

// A mailto URL with a subject query item that the user completes; MIHulpperEmail1Click encodes it
// fully so the spaces in it survive the shell.
QUrl MailadresHulp() {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(SupportadresMaker());
    QUrlQuery vraag;
    vraag.addQueryItem(QStringLiteral("subject"), QStringLiteral("Vraag Kervamo: "));
    url.setQuery(vraag);
    return url;
}

// A new database file is for the database administrator.
bool MagNieuwLeegDatabestand() {
    return IsDatabasebeheerder();
}

// ---- Construction ------------------------------------------------------------------------

TFWerknemer::TFWerknemer(QWidget* parent)
    : QMainWindow(parent)
    , DSWerknemer(new widgets::DataSource(this))
    , DSAanstellingen(new widgets::DataSource(this))
    , DSVerlof(new widgets::DataSource(this))
    , DSCaoLijst(new widgets::DataSource(this))
    , DSNAW(new widgets::DataSource(this))
    , DSZiek(new widgets::DataSource(this))
    , jaar_(std::make_unique<TWerknemerJaar>(CDU ? CDU->Werkjaar : StandaardWerkjaar)) {
    // jaar_ starts from the data module's working year when CDU exists and from StandaardWerkjaar
    // otherwise; Jaar() moves it to CDU's year whenever the two differ.
    setObjectName(QStringLiteral("FWerknemer"));
    DSWerknemer->setObjectName(QStringLiteral("DSWerknemer"));
    DSAanstellingen->setObjectName(QStringLiteral("DSAanstellingen"));
    DSVerlof->setObjectName(QStringLiteral("DSVerlof"));
    DSCaoLijst->setObjectName(QStringLiteral("DSCaoLijst"));
    DSNAW->setObjectName(QStringLiteral("DSNAW"));
    DSZiek->setObjectName(QStringLiteral("DSZiek"));

    // The font is set by pixel size, not point size, so text has the same pixel height at any
    // screen resolution.
    QFont lettertype(QStringLiteral("Arial"));
    lettertype.setPixelSize(11);
    setFont(lettertype);
    setWindowTitle(QStringLiteral("Kervamo SA"));
    setWindowIcon(Programmaicoon());
    ZetHelpContext(*this, HelpContext);

    // The builders run in this order because later ones use earlier controls: MaakPopupmenus hooks
    // into the scroll area, group box and CAO grid that MaakPaginas makes.
    MaakMenu();
    MaakNavigatorpaneel();
    MaakBasisgegevens();
    MaakPaginas();
    MaakPopupmenus();

    // The navigator and the base panel keep their natural height; the page control, with stretch
    // 1, takes all extra height.
    auto* midden = new QWidget(this);
    midden->setObjectName(QStringLiteral("Midden"));
    auto* kolom = new QVBoxLayout(midden);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    kolom->addWidget(Pdbnavigator);
    kolom->addWidget(Panel4);
    kolom->addWidget(PageControl1, 1);
    setCentralWidget(midden);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    // The same margin at the right as the status bar keeps at the left.
    statusBar()->setContentsMargins(0, 0, 2, 0);
    // The first panel is 270 wide; the last takes what is left of the window's width.
    for (int i = 0; i < 2; ++i) {
        // StatusBar1[0] is a plain label of fixed width and StatusBar1[1] a TStatuspaneel with
        // stretch 1; BBerekenClick writes one text into each.
        const bool laatste = i == 1;
        QLabel* paneel = laatste ? new TStatuspaneel(statusBar()) : new QLabel(statusBar());
        paneel->setObjectName(QStringLiteral("StatusBar1Paneel%1").arg(i));
        if (!laatste) {
            paneel->setFixedWidth(270);
        }
        paneel->setFrameShape(QFrame::Panel);
        paneel->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(paneel, laatste ? 1 : 0);
        StatusBar1[static_cast<std::size_t>(i)] = paneel;
    }

    // Window context: Ctrl+P prints while focus is anywhere in this window, but not from another
    // window or dialog.
    auto* printen = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    printen->setContext(Qt::WindowShortcut);
    connect(printen, &QShortcut::activated, this,
            [this] { widgets::runGuarded([this] { PrintForm(); }); });
    // F1 passes the help context found for the focused control to FormHelp, which picks the help
    // file by that number.
    HulpBijF1(*this,
              [this](int context) { widgets::runGuarded([this, context] { FormHelp(context); }); });

    // FormCreate and the first WerkOpdrachtenBij come after every control exists, because both
    // touch controls.
    FormCreate();
    WerkOpdrachtenBij(); // no data yet: nothing to open

    // One fixed size that shows every control whole: at least the client area the
    // window was designed for.
    const QSize nodig = sizeHint();
    // For example, a size hint of 600 by 380 with a menu bar 20 high gives a fixed size of 600 by
    // 427.
    setFixedSize(qMax(541, nodig.width()),
                 qMax(407 + menuBar()->sizeHint().height(), nodig.height()));
    // Centred only after the size is fixed, so the final size is what gets centred.
    CentreerOpScherm(*this);

    // HoofdvensterKoppeling points at this window until the destructor clears it.
    HoofdvensterKoppeling = this;
}

TFWerknemer::~TFWerknemer() {
    // The widgets go after this window's own part, with its QWidget part: a focus change or a
    // page change while they go must not reach the handlers of a window that is no longer
    // whole.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // Only connections from each child to this window are cut; connections between the children
    // themselves stay.
    for (QObject* kind : findChildren<QObject*>()) {
        QObject::disconnect(kind, nullptr, this, nullptr);
    }
    // Cleared only while it still points here, so a window that took over the pointer keeps it.
    if (HoofdvensterKoppeling == this) {
        HoofdvensterKoppeling = nullptr;
    }
    if (FWerknemer == this) {
        FWerknemer = nullptr;
    }
}

// Each top menu is a TMenu that sends the tips of greyed items to this window, and a help number
// of 0 sets no context. Each item is an action owned by the window and is enabled unless the item
// call says otherwise.
void TFWerknemer::MaakMenu() {
    QMenuBar* balk = menuBar();
    balk->setObjectName(QStringLiteral("MainMenu1"));
    const auto menu = [this, balk](const QString& titel, const char* naam, int help) {
        auto* m = new TMenu(titel, balk, this);
        balk->addMenu(m);
        m->setObjectName(QString::fromLatin1(naam));
        if (help != 0) {
            ZetHelpContext(*m, help);
        }
        return m;
    };
    const auto item = [this](QMenu* m, const char* naam, const QString& tekst,
                             bool beschikbaar = true) {
        auto* a = widgets::named(new QAction(tekst, this), naam);
        a->setEnabled(beschikbaar);
        m->addAction(a);
        return a;
    };

    Bestand = menu(QStringLiteral("Bestand"), "Bestand", 1510);
    MINieuwleegdatabestand1 =
        item(Bestand, "MINieuwleegdatabestand1", QStringLiteral("Nieuw leeg databestand"));
    Bestand->addSeparator();
    MIJaarkeuze = item(Bestand, "MIJaarkeuze", QStringLiteral("Jaarkeuze"));
    Bestand->addSeparator();
    // The items that run an action of the command unit take its caption; they follow the
    // action once the command unit is there (KoppelActies).
    MIOpties = item(Bestand, "MIOpties", QStringLiteral("Opties"), false);
    Bestand->addSeparator();
    // The exchange commands come with the leave-arrangement exchange: present, and disabled
    // until then. The administration commands are enabled for the database administrator
    // (KoppelGegevens); the year transition comes with its own work.
    ImporteerCAOverlofregeling1 = item(Bestand, "ImporteerCAOverlofregeling1",
                                       QStringLiteral("Importeer CAO-verlofregeling .."), false);
    ExporteerCAOverlofregeling1 = item(Bestand, "ExporteerCAOverlofregeling1",
                                       QStringLiteral("Exporteer CAO-verlofregeling .."), false);
    Bestand->addSeparator();
    Backupmaken1 = item(Bestand, "Backupmaken1", QStringLiteral("Backup maken"), false);
    Backupterugzetten1 =
        item(Bestand, "Backupterugzetten1", QStringLiteral("Backup terugzetten"), false);
    ValideerRepareer1 =
        item(Bestand, "ValideerRepareer1", QStringLiteral("Valideer && Repareer"), false);
    Kengetallen1 = item(Bestand, "Kengetallen1", QStringLiteral("Kengetallen"), false);
    Bestand->addSeparator();
    MIJaarovergang =
        item(Bestand, "MIJaarovergang", QStringLiteral("Overgang naar nieuw jaar"), false);
    QAction* scheiding = Bestand->addSeparator();
    scheiding->setProperty("helpContext", 2020);
    MIAfsluiten = item(Bestand, "MIAfsluiten", QStringLiteral("Afsluiten"));

    MIBewerken = menu(QStringLiteral("Bewerken"), "MIBewerken", 0);
    Zoeken1 = item(MIBewerken, "Zoeken1", QStringLiteral("Zoeken"));
    MIVerlofregelingenAssistent1 = item(MIBewerken, "MIVerlofregelingenAssistent1",
                                        QStringLiteral("Verlofregelingen Assistent"), false);

    // The report generator and the reports of today and of the arrangements run here; the
    // items that follow an action of the command unit come with its report commands.
    MIRapporten1 = menu(QStringLiteral("Rapport"), "MIRapporten1", 1530);
    MIRapportgenerator =
        item(MIRapporten1, "MIRapportgenerator", QStringLiteral("Rapport generator"));
    // The Ctrl+R and F3 shortcuts stop working when Verberg hides and disables their items.
    MIRapportgenerator->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    MIScheid6 = MIRapporten1->addSeparator();
    MIScheid6->setObjectName(QStringLiteral("MIScheid6"));
    MIInroostering = item(MIRapporten1, "MIInroostering", QStringLiteral("Inroostering vandaag"));
    MIBeschikbaarheid =
        item(MIRapporten1, "MIBeschikbaarheid", QStringLiteral("Beschikbaarheid vandaag"));
    MIRapporten1->addSeparator();
    Verlofkaarten1 = item(MIRapporten1, "Verlofkaarten1", QStringLiteral("Verlofkaarten"), false);
    MIVerlof = item(MIRapporten1, "MIVerlof", QStringLiteral("Verlofoverzicht"), false);
    MIZiektegegevens =
        item(MIRapporten1, "MIZiektegegevens", QStringLiteral("Ziektegegevens"), false);
    MIRapporten1->addSeparator();
    MIAanstellingen =
        item(MIRapporten1, "MIAanstellingen", QStringLiteral("&Aanstellingen werknemers"), false);
    MICaogegevens = item(MIRapporten1, "MICaogegevens", QStringLiteral("CAO-verlofregelingen"));

    MISelectie = menu(QStringLiteral("&Selectie"), "MISelectie", 8720);
    MIZoeken = item(MISelectie, "MIZoeken", QStringLiteral("Zoeken Werknemer"));
    MIZoeken->setShortcut(QKeySequence(Qt::Key_F3));
    MIWerknemerSelectie =
        item(MISelectie, "MIWerknemerSelectie", QStringLiteral("Selecteer Werknemers ..."));
    // The item is checkable, and its check mark shows whether an employee filter is on;
    // MIWerknemerSelectieClick keeps the two in step.
    MIWerknemerSelectie->setStatusTip(QStringLiteral("Werknemerselectie"));
    MIWerknemerSelectie->setCheckable(true);
    MISelectie->addSeparator();
    // The sort submenu is a plain QMenu, not a TMenu; MISorterenopafdelingClick rewrites its title
    // to name the chosen order.
    MISorteren = MISelectie->addMenu(QStringLiteral("Sorteren op Naam"));
    MISorteren->setObjectName(QStringLiteral("MISorteren"));
    Sorteergroep = new QActionGroup(this);
    Sorteergroep->setObjectName(QStringLiteral("Sorteergroep"));
    // Being exclusive, checking one sort item unchecks the one checked before.
    Sorteergroep->setExclusive(true);
    // Every sort item runs the same handler with itself as argument; the handler tells the orders
    // apart by the item's object name.
    const auto sorteer = [this, &item](const char* naam, const QString& tekst) {
        QAction* a = item(MISorteren, naam, tekst);
        a->setCheckable(true);
        Sorteergroep->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, a] { widgets::runGuarded([this, a] { MISorterenopafdelingClick(a); }); });
        return a;
    };
    MISorterenopnaam = sorteer("MISorterenopnaam", QStringLiteral("op Naam"));
    MISorterenopafdeling = sorteer("MISorterenopafdeling", QStringLiteral("op Afdeling"));
    MISorterenOpLabel = sorteer("MISorterenOpLabel", QStringLiteral("op Label"));
    MISorterenOpSofinummer = sorteer("MISorterenOpSofinummer", QStringLiteral("op Personeel ID"));
    MISorterenopGeboortedatum =
        sorteer("MISorterenopGeboortedatum", QStringLiteral("op Geboortedatum"));
    MISorterenopGeslacht = sorteer("MISorterenopGeslacht", QStringLiteral("op Geslacht"));
    // Only the mark is set here; no sort is requested from the data module.
    MISorterenopnaam->setChecked(true);

    Help1 = menu(QStringLiteral("Help"), "Help1", 1540);
    Inhoud1 = item(Help1, "Inhoud1", QStringLiteral("Inhoud"));
    Index1 = item(Help1, "Index1", QStringLiteral("Hulp voor beginners"));
    Rondleiding1 = item(Help1, "Rondleiding1", QStringLiteral("Rondleiding"));
    Hoekanik1 = item(Help1, "Hoekanik1", QStringLiteral("Hoe kan ik?"));
    Help1->addSeparator();
    MIHulpperEmail1 = item(Help1, "MIHulpperEmail1", QStringLiteral("Hulp per E-mail "));
    MINaarWWW = item(Help1, "MINaarWWW", QStringLiteral("Naar ") + kWebhost);
    Help1->addSeparator();
    Over1 = item(Help1, "Over1", QStringLiteral("Over ..."), false);

    // The pop-up shared by the report buttons. Its items start disabled, and B_RapportClick sets
    // them for the button that was clicked.
    PMRapportSelectie = new QMenu(this);
    PMRapportSelectie->setObjectName(QStringLiteral("PMRapportSelectie"));
    MIDezewerknemer1 =
        item(PMRapportSelectie, "MIDezewerknemer1", QStringLiteral("Deze &werknemer"), false);
    MIAllewerknemers1 =
        item(PMRapportSelectie, "MIAllewerknemers1", QStringLiteral("&Alle werknemers"), false);
    MIPerdatum1 =
        item(PMRapportSelectie, "MIPerdatum1", QStringLiteral("&Aanstellingen werknemers"), false);

    // Every handler runs inside widgets::runGuarded, as do all other connections in this window.
    const auto koppel = [this](QAction* a, void (TFWerknemer::*handler)()) {
        connect(a, &QAction::triggered, this,
                [this, handler] { widgets::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    koppel(MINieuwleegdatabestand1, &TFWerknemer::MINieuwleegdatabestand1Click);
    // The administration tool, each on its own page.
    const auto beheer = [this](QAction* a, TBeheerPagina pagina) {
        connect(a, &QAction::triggered, this,
                [pagina] { widgets::runGuarded([pagina] { ToonBeheerInstrument(pagina); }); });
    };
    // Each administration item opens the administration tool on its own page; these handlers need
    // no window pointer.
    beheer(Backupmaken1, TBeheerPagina::Backup);
    beheer(Backupterugzetten1, TBeheerPagina::Terugzetten);
    beheer(ValideerRepareer1, TBeheerPagina::Valideren);
    beheer(Kengetallen1, TBeheerPagina::Kengetallen);
    connect(MIJaarovergang, &QAction::triggered, this,
            [this] { widgets::runGuarded([this] { MIJaarovergangClick(this); }); });
    koppel(MIVerlofregelingenAssistent1, &TFWerknemer::MIVerlofregelingenAssistent1Click);
    koppel(ExporteerCAOverlofregeling1, &TFWerknemer::ExporteerCAOverlofregeling1Click);
    koppel(ImporteerCAOverlofregeling1, &TFWerknemer::ImporteerCAOverlofregeling1Click);
    koppel(MIJaarkeuze, &TFWerknemer::MIJaarkeuzeClick);
    koppel(MIAfsluiten, &TFWerknemer::MIAfsluitenClick);
    // The Zoeken item in Bewerken and Zoeken Werknemer (F3) open the same search dialog.
    koppel(Zoeken1, &TFWerknemer::MIZoekenClick);
    koppel(MIZoeken, &TFWerknemer::MIZoekenClick);
    koppel(MIWerknemerSelectie, &TFWerknemer::MIWerknemerSelectieClick);
    koppel(MIRapportgenerator, &TFWerknemer::MIRapportgeneratorClick);
    koppel(MIInroostering, &TFWerknemer::MIInroosteringClick);
    koppel(MIBeschikbaarheid, &TFWerknemer::MIBeschikbaarheidClick);
    koppel(MICaogegevens, &TFWerknemer::BRapportCaoClick);
    koppel(Inhoud1, &TFWerknemer::Inhoud1Click);
    koppel(MIHulpperEmail1, &TFWerknemer::MIHulpperEmail1Click);
    koppel(MINaarWWW, &TFWerknemer::MINaarWWWClick);
    // These three help items open fixed topics through FormHelp, which also chooses the help file.
    connect(Index1, &QAction::triggered, this,
            [this] { widgets::runGuarded([this] { FormHelp(1000); }); });
    connect(Rondleiding1, &QAction::triggered, this,
            [this] { widgets::runGuarded([this] { FormHelp(8100); }); });
    connect(Hoekanik1, &QAction::triggered, this,
            [this] { widgets::runGuarded([this] { FormHelp(3830); }); });
}

// Both the items and the report buttons get their state from actions of the command unit, so this
// must run once that unit exists.
void TFWerknemer::KoppelActies(TCCU& ccu) {
    // The item shows the action's caption and state and runs it.
    const auto volg = [this](QAction* item, QAction* actie) {
        const auto werkBij = [item, actie] {
            item->setText(actie->text());
            // A hidden item (the user's rights) stays unusable.
            item->setEnabled(actie->isEnabled() && item->isVisible());
        };
        // The item is synced once now and again on every change of the action. Triggering the item
        // triggers the action, so the action's own state decides what runs.
        werkBij();
        connect(actie, &QAction::changed, item, werkBij);
        connect(item, &QAction::triggered, actie, &QAction::trigger);
    };
    volg(MIOpties, ccu.AOpties);
    volg(Verlofkaarten1, ccu.ARapportverlofkaarten);
    volg(MIVerlof, ccu.ARapportVerlofAlle);
    volg(MIZiektegegevens, ccu.ARapportZiekteAlle);
    volg(MIAanstellingen, ccu.ARapportAanstellingen);
    // The two items follow one appointments-report action, so they are enabled together.
    volg(MIPerdatum1, ccu.ARapportAanstellingen);
    volg(Over1, ccu.AOver);

    // A report button is there while its commands are; its pop-up runs them.
    for (const TRapportKnop& r : RapportKnoppen()) {
        // The button is found by object name in this window and its two actions in the command
        // unit; the button is enabled while either action is.
        auto* knop = findChild<QPushButton*>(QString::fromLatin1(r.knop));
        auto* deze = ccu.findChild<QAction*>(QString::fromLatin1(r.dezeWerknemer));
        auto* alle = ccu.findChild<QAction*>(QString::fromLatin1(r.alleWerknemers));
        const auto werkBij = [knop, deze, alle] {
            knop->setEnabled(deze->isEnabled() || alle->isEnabled());
        };
        werkBij();
        connect(deze, &QAction::changed, knop, werkBij);
        connect(alle, &QAction::changed, knop, werkBij);
        connect(knop, &QPushButton::clicked, this,
                [this, knop] { widgets::runGuarded([this, knop] { B_RapportClick(knop); }); });
    }
    // The pop-up items act for the report button clicked last (rapportKnop_); before any click
    // they do nothing. The action is looked up again when the item fires and runs only if it is
    // enabled. The lambda holds ccu by reference, so the command unit must outlive these
    // connections.
    const auto voerActieUit = [this, &ccu](bool alleWerknemers) {
        const TRapportKnop* r =
            rapportKnop_ ? ZoekRapportKnop(rapportKnop_->objectName()) : nullptr;
        if (r == nullptr) {
            return;
        }
        const char* naam = alleWerknemers ? r->alleWerknemers : r->dezeWerknemer;
        if (auto* a = ccu.findChild<QAction*>(QString::fromLatin1(naam)); a && a->isEnabled()) {
            a->trigger();
        }
    };
    connect(MIDezewerknemer1, &QAction::triggered, this, [voerActieUit] { voerActieUit(false); });
    connect(MIAllewerknemers1, &QAction::triggered, this, [voerActieUit] { voerActieUit(true); });
}

// Without a matching entry or a command unit, nothing pops up and rapportKnop_ keeps its old
// value.
void TFWerknemer::B_RapportClick(QPushButton* knop) {
    const TRapportKnop* r = ZoekRapportKnop(knop->objectName());
    if (r == nullptr || CCU == nullptr) {
        return;
    }
    rapportKnop_ = knop;
    const auto beschikbaar = [](const char* naam) {
        auto* a = CCU->findChild<QAction*>(QString::fromLatin1(naam));
        return a != nullptr && a->isEnabled();
    };
    // The items take their actions' states at the moment of the click; the per-date item shows
    // only for the appointments report button.
    MIDezewerknemer1->setEnabled(beschikbaar(r->dezeWerknemer));
    MIAllewerknemers1->setEnabled(beschikbaar(r->alleWerknemers));
    MIPerdatum1->setVisible(knop == BAanstellingsrapport);
    PMRapportSelectie->popup(knop->mapToGlobal(QPoint(0, knop->height())));
}

void TFWerknemer::MaakNavigatorpaneel() {
    Pdbnavigator = new QFrame(this);
    Pdbnavigator->setObjectName(QStringLiteral("Pdbnavigator"));
    Pdbnavigator->setFrameShape(QFrame::StyledPanel);
    ZetHelpContext(*Pdbnavigator, 1410);

    DBNWerknemer = new widgets::DBNavigator(Pdbnavigator);
    DBNWerknemer->setObjectName(QStringLiteral("DBNWerknemer"));
    ZetHelpContext(*DBNWerknemer, 1410);
    DBNWerknemer->setDataSource(DSWerknemer);
    // The hints follow the navigator's button order, from first record to refresh.
    DBNWerknemer->setHints(
        {QStringLiteral("Eerste werknemerrecord"), QStringLiteral("Vorige werknemerrecord"),
         QStringLiteral("Volgende werknemerrecord"), QStringLiteral("Laatste werknemerrecord"),
         QStringLiteral("Voeg werknemerrecord toe"), QStringLiteral("Wis huidige werknemerrecord"),
         QStringLiteral("Bewerk huidig werknemerrecord"),
         QStringLiteral("Verwerk bewerkingen werknemerrecord"),
         QStringLiteral("Annuleer bewerkingen werknemerrecord"),
         QStringLiteral("Ververs werknemerrecord")});
    // The hook runs before each navigator action and may save or throw (see
    // DBNWerknemerBeforeAction); clicked is emitted after the action.
    DBNWerknemer->setBeforeAction([this](NavKnop k) { return DBNWerknemerBeforeAction(k); });
    connect(DBNWerknemer, &widgets::DBNavigator::clicked, this,
            [this](NavKnop k) { widgets::runGuarded([this, k] { DBNWerknemerClick(k); }); });

    SBZoeken = new QToolButton(Pdbnavigator);
    SBZoeken->setObjectName(QStringLiteral("SBZoeken"));
    SBZoeken->setToolTip(QStringLiteral("Werknemer zoeken"));
    // Standard style icons, so the buttons need no image files.
    SBZoeken->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SBZoeken->setAutoRaise(true);
    connect(SBZoeken, &QToolButton::clicked, this,
            [this] { widgets::runGuarded([this] { MIZoekenClick(); }); });

    sbRapGen = new QToolButton(Pdbnavigator);
    sbRapGen->setObjectName(QStringLiteral("sbRapGen"));
    sbRapGen->setToolTip(QStringLiteral("Rapportengenerator"));
    sbRapGen->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    sbRapGen->setAutoRaise(true);
    connect(sbRapGen, &QToolButton::clicked, this,
            [this] { widgets::runGuarded([this] { MIRapportgeneratorClick(); }); });

    // Prints the window, as Ctrl+P does.
    sbPrint = new QToolButton(Pdbnavigator);
    sbPrint->setObjectName(QStringLiteral("sbPrint"));
    sbPrint->setToolTip(QStringLiteral("Afdrukken venster"));
    sbPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                      style()->standardIcon(QStyle::SP_FileIcon)));
    sbPrint->setAutoRaise(true);
    connect(sbPrint, &QToolButton::clicked, this,
            [this] { widgets::runGuarded([this] { PrintForm(); }); });

    BHelp = HelpKnop("BHelp", Pdbnavigator, 4210);

    auto* rij = new QHBoxLayout(Pdbnavigator);
    rij->setContentsMargins(4, 3, 4, 3);
    rij->setSpacing(4);
    rij->addWidget(DBNWerknemer);
    rij->addSpacing(8);
    rij->addWidget(SBZoeken);
    rij->addWidget(sbRapGen);
    rij->addWidget(sbPrint);
    rij->addStretch();
    rij->addWidget(BHelp);
}

void TFWerknemer::MaakBasisgegevens() {
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    ZetHelpContext(*Panel4, 3880);

    ENaam = Gebonden(new widgets::DBLineEdit(Panel4), "ENaam", DSWerknemer, "Naam",
                     QStringLiteral("Naam werknemer (tekstveld)"));
    DBEVoornaam = Gebonden(new widgets::DBLineEdit(Panel4), "DBEVoornaam", DSWerknemer, "Voornaam",
                           QStringLiteral("Voornaam (tekstveld)"));
    ESofinummer =
        Gebonden(new widgets::DBLineEdit(Panel4), "ESofinummer", DSWerknemer, "Sofinummer",
                 QStringLiteral("Sofinummer werknemer of andere identificatie (tekstveld)"));
    EGeboortedatum =
        Gebonden(new TDBDateTimePicker(Panel4), "EGeboortedatum", DSWerknemer, "Geboortedatum",
                 QStringLiteral("Geboortedatum werknemer, format dd-mm-jj"));
    DBRGGeslacht = Gebonden(new widgets::DBRadioGroup(Panel4), "DBRGGeslacht", DSWerknemer,
                            "Geslacht", QStringLiteral("Man of Vrouw / Heer of Mevrouw"));
    DBRGGeslacht->setTitle(QStringLiteral("Geslacht"));
    DBRGGeslacht->setColumns(2);
    DBRGGeslacht->setItems({QStringLiteral("M"), QStringLiteral("V")});
    DBEAfdeling = Gebonden(new widgets::DBComboBox(Panel4), "DBEAfdeling", DSWerknemer, "Afdeling",
                           QStringLiteral("Afdeling (tekstveld)"));
    DBEAfdeling->setSorted(true);
    DBEAfdeling->setAutoDropDown(true);
    DBDateTimePicker1 =
        Gebonden(new TDBDateTimePicker(Panel4), "DBDateTimePicker1", DSWerknemer, "INDIENSTTREDING",
                 QStringLiteral("Geboortedatum werknemer, format dd-mm-jj"));
    DBELabel = Gebonden(
        new widgets::DBLineEdit(Panel4), "DBELabel", DSWerknemer, "Label",
        QStringLiteral(
            "Label om werknemer te identificeren t.b.v. selectie en sortering (tekstveld)"));
    // The label field shows its text in navy; the palette is copied so the other colours stay the
    // style's.
    QPalette navy = DBELabel->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    DBELabel->setPalette(navy);

    // Each caption has its field as buddy, so the & key of a caption moves the focus to that
    // field.
    LNaam = widgets::label("LNaam", QStringLiteral("&Naam"), Panel4, ENaam);
    LVoornaam = widgets::label("LVoornaam", QStringLiteral("Voornaam"), Panel4, DBEVoornaam);
    LSofinummer =
        widgets::label("LSofinummer", QStringLiteral("&Personeel ID"), Panel4, ESofinummer);
    LGeboortedatum =
        widgets::label("LGeboortedatum", QStringLiteral("&Geboortedatum"), Panel4, EGeboortedatum);
    LAfdeling = widgets::label("LAfdeling", QStringLiteral("&Afdeling"), Panel4, DBEAfdeling);
    LIndienst =
        widgets::label("LIndienst", QStringLiteral("In dienst sinds"), Panel4, DBDateTimePicker1);
    LLabel = widgets::label("LLabel", QStringLiteral("&Label"), Panel4, DBELabel);
    LRecNo = widgets::label("LRecNo", QStringLiteral("Nr"), Panel4);
    LRecNo->setToolTip(QStringLiteral("Volgordenummer in databestand"));
    BDagenadministratie =
        widgets::button("BDagenadministratie", QStringLiteral("&Dagenadministratie"), Panel4);
    BDagenadministratie->setToolTip(
        QStringLiteral("Open de dagenadministratie van deze werknemer"));
    connect(BDagenadministratie, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BDagenadministratieClick(); }); });

    // Rows 0 and 1 hold the first four captions and fields; rows 3 and 4 hold dates, department
    // and the gender group spanning both rows; row 6 holds the record number and the
    // day-administration button spanning the last two columns.
    auto* g = new QGridLayout(Panel4);
    g->setContentsMargins(6, 4, 6, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(1);
    g->addWidget(LNaam, 0, 0);
    g->addWidget(LVoornaam, 0, 1);
    g->addWidget(LSofinummer, 0, 2);
    g->addWidget(LLabel, 0, 3);
    g->addWidget(ENaam, 1, 0);
    g->addWidget(DBEVoornaam, 1, 1);
    g->addWidget(ESofinummer, 1, 2);
    g->addWidget(DBELabel, 1, 3);
    // Rows 2 and 5 stay empty at a minimum of 4 pixels, as gaps.
    g->setRowMinimumHeight(2, 4);
    g->addWidget(LGeboortedatum, 3, 0, Qt::AlignBottom);
    g->addWidget(LIndienst, 3, 1, Qt::AlignBottom);
    g->addWidget(LAfdeling, 3, 2, Qt::AlignBottom);
    g->addWidget(EGeboortedatum, 4, 0);
    g->addWidget(DBDateTimePicker1, 4, 1);
    g->addWidget(DBEAfdeling, 4, 2);
    g->addWidget(DBRGGeslacht, 3, 3, 2, 1);
    g->setRowMinimumHeight(5, 4);
    g->addWidget(LRecNo, 6, 0);
    g->addWidget(BDagenadministratie, 6, 2, 1, 2, Qt::AlignRight);
    // Spare width is shared 4:3:3:3, the name column getting the most.
    g->setColumnStretch(0, 4);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(2, 3);
    g->setColumnStretch(3, 3);
}

void TFWerknemer::MaakPaginas() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->hide(); // the one page shows no tab
    // Document mode draws the single page without a frame around it.
    PageControl1->setDocumentMode(true);
    TSGegevens = new QWidget(PageControl1);
    TSGegevens->setObjectName(QStringLiteral("TSGegevens"));
    PageControl1->addTab(TSGegevens, QString());

    PCAanstellingen = new QTabWidget(TSGegevens);
    PCAanstellingen->setObjectName(QStringLiteral("PCAanstellingen"));
    ZetHelpContext(*PCAanstellingen, 3890);
    auto* l = new QVBoxLayout(TSGegevens);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(PCAanstellingen);

    // The tab order makes NAW index 1, the tab given a tool tip. VerwijderTabblad can remove tabs
    // later, which shifts these indexes.
    PCAanstellingen->addTab(MaakAanstellingenpagina(), QStringLiteral("Aanstellingen"));
    PCAanstellingen->addTab(MaakNAWpagina(), QStringLiteral("NAW"));
    PCAanstellingen->setTabToolTip(1, QStringLiteral("Naam Adres Woonplaats"));
    PCAanstellingen->addTab(MaakVerlofpagina(), QStringLiteral("Verlof"));
    PCAanstellingen->addTab(MaakCAOpagina(), QStringLiteral("CAO-verlofregeling"));
    PCAanstellingen->addTab(MaakZiektepagina(), QStringLiteral("Ziektegegevens"));
    // The checks of the page being left; the change is always allowed.
    huidigePagina_ = PCAanstellingen->currentWidget();
    // currentChanged reports only the new page, so huidigePagina_ keeps the one shown before. It
    // is updated before the checks run, so a message from a check already sees the new page as
    // current.
    connect(PCAanstellingen, &QTabWidget::currentChanged, this, [this] {
        QWidget* verlaten = huidigePagina_;
        huidigePagina_ = PCAanstellingen->currentWidget();
        widgets::runGuarded([this, verlaten] { PCAanstellingenChanging(verlaten); });
    });
    // Every focus change in the application arrives here; the destructor disconnects it before the
    // pages go.
    connect(qApp, &QApplication::focusChanged, this, &TFWerknemer::FocusVeranderd);
}

QWidget* TFWerknemer::MaakAanstellingenpagina() {
    TSAanstellingen = new QWidget(PCAanstellingen);
    TSAanstellingen->setObjectName(QStringLiteral("TSAanstellingen"));
    sbWerknemergegevens = new QScrollArea(TSAanstellingen);
    sbWerknemergegevens->setObjectName(QStringLiteral("sbWerknemergegevens"));
    sbWerknemergegevens->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the content follows the viewport and scrolls only when the viewport
    // is smaller than the content's minimum.
    sbWerknemergegevens->setWidgetResizable(true);
    auto* inhoud = new QWidget(sbWerknemergegevens);

    GBwerkperioden = new QGroupBox(QStringLiteral("&Aanstellingsgegevens"), inhoud);
    GBwerkperioden->setObjectName(QStringLiteral("GBwerkperioden"));
    ZetHelpContext(*GBwerkperioden, 1610);
    // The filter catches double clicks on the group box outside its grid (eventFilter).
    GBwerkperioden->installEventFilter(this);
    DBGAanstellingsgegevens = new widgets::DBGrid(GBwerkperioden);
    DBGAanstellingsgegevens->setObjectName(QStringLiteral("DBGAanstellingsgegevens"));
    DBGAanstellingsgegevens->setDataSource(DSAanstellingen);
    // Each entry gives the field, caption, width in pixels, a pick list and a flag; FormCreate
    // adds up these widths to fix the group box's width.
    DBGAanstellingsgegevens->setColumns(
        {{QStringLiteral("BEGINDATUM"), QStringLiteral("Begindatum"), 70, {}, false},
         {QStringLiteral("EINDDATUM"), QStringLiteral("Einddatum"), 70, {}, false},
         {QStringLiteral("SOORT"),
          QStringLiteral("Soort"),
          62,
          {QStringLiteral("Vast"), QStringLiteral("Tijdelijk"), QStringLiteral("Oproep"),
           QStringLiteral("Min/Max"), QStringLiteral("Uitzendkracht"),
           QStringLiteral("Gedetacheerd"), QStringLiteral("WSW-verband")},
          false},
         {QStringLiteral("CONTRACTUREN"), QStringLiteral("Contracturen"), 70, {}, false},
         {QStringLiteral("FLEXUREN"), QStringLiteral("Flexuren"), 52, {}, false},
         {QStringLiteral("ROOSTERDUUR"), QStringLiteral("Roosterduur"), 69, {}, false}});
    // The kind of appointment changes only through its pick list or the dialog.
    DBGAanstellingsgegevens->setKeyPressHook([this](const QKeyEvent&) {
        // True only when a column is selected and its field is a string field; with no field
        // selected the answer is false.
        const data::Field* veld = DBGAanstellingsgegevens->selectedField();
        return veld != nullptr && veld->dataType() == data::FieldType::String;
    });
    // A double click on a row opens the appointment dialog, as a double click on the group box and
    // the pop-up's edit item also do.
    connect(DBGAanstellingsgegevens, &widgets::DBGrid::doubleClickedRecord, this,
            [this] { widgets::runGuarded([this] { DBGAanstellingsgegevensDblClick(); }); });
    auto* gl = new QVBoxLayout(GBwerkperioden);
    gl->setContentsMargins(4, 4, 4, 4);
    gl->addWidget(DBGAanstellingsgegevens);

    // Enabled once the appointments are there (KoppelGegevens).
    BBewerk = widgets::button("BBewerk", QStringLiteral("&Bewerk"), inhoud,
                              QStringLiteral("Bewerken van de aanstellingsgegevens "));
    BBewerk->setEnabled(false);
    connect(BBewerk, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BBewerkClick(); }); });
    // The report button starts disabled; KoppelActies enables it while one of its report actions
    // is, if RapportKnoppen lists it.
    BAanstellingsrapport =
        widgets::button("BAanstellingsrapport", QStringLiteral("Rapport"), inhoud,
                        QStringLiteral("Tonen/afdrukken van de aanstellingsgegevens"));
    BAanstellingsrapport->setEnabled(false);
    BOpties = widgets::button("BOpties", QStringLiteral("&Opties"), inhoud,
                              QStringLiteral("Opties bij het roosteren"));
    connect(BOpties, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BOptiesClick(); }); });
    BHelpAanstellingen = HelpKnop("BHelpAanstellingen", inhoud, 3890);

    auto* rij = new QHBoxLayout(inhoud);
    rij->setContentsMargins(2, 2, 2, 2);
    rij->addWidget(GBwerkperioden);
    rij->addWidget(
        Knoppenkolom(inhoud, {BBewerk, BAanstellingsrapport, BOpties, BHelpAanstellingen}));
    sbWerknemergegevens->setWidget(inhoud);
    auto* pl = new QVBoxLayout(TSAanstellingen);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(sbWerknemergegevens);
    return TSAanstellingen;
}

QWidget* TFWerknemer::MaakNAWpagina() {
    TSNAW = new QWidget(PCAanstellingen);
    TSNAW->setObjectName(QStringLiteral("TSNAW"));
    ZetHelpContext(*TSNAW, 3900);
    DBEVoorletters = Gebonden(new widgets::DBLineEdit(TSNAW), "DBEVoorletters", DSNAW,
                              "Voorletters", QStringLiteral("Voorletters van de werknemer"));
    DBETitel = Gebonden(new widgets::DBLineEdit(TSNAW), "DBETitel", DSNAW, "Titel",
                        QStringLiteral("Titel van de werknemer (Bijv. De heer, Mevr., Mr, Drs, "
                                       "Ing)"));
    DBEAdres = Gebonden(new widgets::DBLineEdit(TSNAW), "DBEAdres", DSNAW, "Adres",
                        QStringLiteral("Huisadres van de werknemer"));
    DBEPostcode = Gebonden(new widgets::DBLineEdit(TSNAW), "DBEPostcode", DSNAW, "Postcode",
                           QStringLiteral("Postcode van het huisadres"));
    DBEPlaats = Gebonden(new widgets::DBLineEdit(TSNAW), "DBEPlaats", DSNAW, "Plaats",
                         QStringLiteral("Woonplaats van de werknemer"));
    DBETelefoon = Gebonden(new widgets::DBLineEdit(TSNAW), "DBETelefoon", DSNAW, "Telefoon",
                           QStringLiteral("Telefoonnummer thuis van de werknemer"));
    DBEEmail = Gebonden(new widgets::DBLineEdit(TSNAW), "DBEEmail", DSNAW, "Email",
                        QStringLiteral("Email adres van de werknemer"));
    BNAWRapport =
        widgets::button("BNAWRapport", QStringLiteral("Rapport"), TSNAW,
                        QStringLiteral("Afdrukken van de Naam, Adres en Woonplaats gegevens"));
    BNAWRapport->setEnabled(false); // while the command unit is not there
    BhelpNAW = HelpKnop("BhelpNAW", TSNAW, 3900);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // The label goes in column k*2 and the field in k*2+1, so rij(2, 1, ...) puts the Plaats
    // caption in column 2 and its field in column 3; breed 3 lets Adres and Email span columns 1
    // to 3.
    const auto rij = [this, g](int r, int k, const QString& tekst, const char* naam, QWidget* veld,
                               int breed = 1) {
        g->addWidget(widgets::label(naam, tekst, TSNAW, veld), r, k * 2);
        g->addWidget(veld, r, k * 2 + 1, 1, breed);
    };
    rij(0, 0, QStringLiteral("Voorletters"), "LVoorletters", DBEVoorletters);
    rij(0, 1, QStringLiteral("Titel"), "LTitel", DBETitel);
    rij(1, 0, QStringLiteral("Adres"), "LAdres", DBEAdres, 3);
    rij(2, 0, QStringLiteral("Postcode"), "LPostcode", DBEPostcode);
    rij(2, 1, QStringLiteral("Plaats"), "LPlaats", DBEPlaats);
    rij(3, 0, QStringLiteral("Telefoon"), "LTelefoon", DBETelefoon);
    rij(4, 0, QStringLiteral("Email"), "LEmail", DBEEmail, 3);
    // Only the field columns 1 and 3 grow, and row 5 takes the spare height so the rows stay at
    // the top.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 2);
    g->setRowStretch(5, 1);
    auto* hl = new QHBoxLayout(TSNAW);
    hl->setContentsMargins(6, 6, 6, 6);
    hl->addLayout(g, 1);
    hl->addSpacing(8);
    hl->addWidget(Knoppenkolom(TSNAW, {BNAWRapport, BhelpNAW}));
    return TSNAW;
}

QWidget* TFWerknemer::MaakVerlofpagina() {
    TSVerlof = new QWidget(PCAanstellingen);
    TSVerlof->setObjectName(QStringLiteral("TSVerlof"));
    ZetHelpContext(*TSVerlof, 3910);
    EWet_verloftegoed = Gebonden(
        new widgets::DBLineEdit(TSVerlof), "EWet_verloftegoed", DSVerlof, "WET_VERLOFTEGOED",
        QStringLiteral("Tegoed aan wettelijk verlof opgebouwd in het voorafgaande jaar"));
    ETegoedverlofuren = Gebonden(
        new widgets::DBLineEdit(TSVerlof), "ETegoedverlofuren", DSVerlof, "Tegoedverlofuren",
        QStringLiteral("Tegoed aanverlof opgebouwd in voorafgaande jaren"));
    EUitbetaaldverlof = Gebonden(
        new widgets::DBLineEdit(TSVerlof), "EUitbetaaldverlof", DSVerlof, "Uitbetaaldverlof",
        QStringLiteral("Aantal uren verlof dat uitbetaald is en dus niet langer opneembaar."));
    EVerloftoeslag = Gebonden(
        new widgets::DBLineEdit(TSVerlof), "EVerloftoeslag", DSVerlof, "Verloftoeslag",
        QStringLiteral("Extra uren verlof die aan deze werknemer zijn toegekend (tijdsduur "
                       "veld, format uu:mm). Deze toeslag kan ook negatief zijn."));
    EUitbetaaldeATV = Gebonden(
        new widgets::DBLineEdit(TSVerlof), "EUitbetaaldeATV", DSVerlof, "UitbetaaldeATV",
        QStringLiteral("Aantal uren ATV dat uitbetaald is en dus niet langer opneembaar."));
    // The working year puts itself into these texts once it is applied.
    LWet_tegoed =
        widgets::label("LWet_tegoed",
                       QStringLiteral("&Wettelijk tegoed verlofuren per 1 januari (geldig tot 1 "
                                      "juli) "),
                       TSVerlof, EWet_verloftegoed);
    Ltegoedverlofuren = widgets::label(
        "Ltegoedverlofuren", QStringLiteral("Bovenwettelijk &tegoed verlofuren per 1 januari"),
        TSVerlof, ETegoedverlofuren);
    Luitbetaaldeverlofuren =
        widgets::label("Luitbetaaldeverlofuren", QStringLiteral("&Uitbetaalde verlofuren"),
                       TSVerlof, EUitbetaaldverlof);
    Lverloftoeslag = widgets::label("Lverloftoeslag", QStringLiteral("&Verloftoeslag in uren"),
                                    TSVerlof, EVerloftoeslag);
    LuitbetaaldeATV = widgets::label("LuitbetaaldeATV", QStringLiteral("&Uitbetaalde ATV-uren"),
                                     TSVerlof, EUitbetaaldeATV);

    RGFlexVerlof =
        Gebonden(new widgets::DBRadioGroup(TSVerlof), "RGFlexVerlof", DSVerlof, "Grondslag",
                 QStringLiteral("Wijze waarop het verlofrecht berekend wordt"));
    RGFlexVerlof->setTitle(QStringLiteral("Flexuren en verlofberekening"));
    RGFlexVerlof->setItems(
        {QStringLiteral("Flexuren worden volledig uitbetaald en niet meegeteld bij de "
                        "verlofberekening"),
         QStringLiteral("Flexuren worden verrekend met verlofuren (Netto flexuren worden bij het "
                        "verlofrecht opgeteld)"),
         QStringLiteral("Ingeroosterde flexuren tellen mee bij de verlofberekening")});
    // The stored values 0, 1 and 2 match the item indexes, which BBerekenClick passes on as the
    // calculation mode; the items must keep this order.
    RGFlexVerlof->setValues({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});

    // Enabled once the data it reads is there (KoppelGegevens).
    BBereken = widgets::button("BBereken", QStringLiteral("&Bereken"), TSVerlof,
                               QStringLiteral("Bereken het bruto en netto verlof- en ATV-recht."));
    BBereken->setEnabled(false);
    connect(BBereken, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BBerekenClick(); }); });
    ZetHelpContext(*BBereken, 1050);
    BVerlofRapport = widgets::button(
        "BVerlofRapport", QStringLiteral("&Rapport"), TSVerlof,
        QStringLiteral("Tonen/afdrukken van de verlofberekeningen en opgenomen verlof"));
    BVerlofRapport->setEnabled(false);
    BhelpVerlof = HelpKnop("BhelpVerlof", TSVerlof, 3910);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    VulRijen(*g, {{LWet_tegoed, EWet_verloftegoed},
                  {Ltegoedverlofuren, ETegoedverlofuren},
                  {Luitbetaaldeverlofuren, EUitbetaaldverlof},
                  {Lverloftoeslag, EVerloftoeslag},
                  {LuitbetaaldeATV, EUitbetaaldeATV}});
    // The five amount fields share one fixed width of 64 pixels.
    for (QWidget* veld :
         {static_cast<QWidget*>(EWet_verloftegoed), static_cast<QWidget*>(ETegoedverlofuren),
          static_cast<QWidget*>(EUitbetaaldverlof), static_cast<QWidget*>(EVerloftoeslag),
          static_cast<QWidget*>(EUitbetaaldeATV)}) {
        veld->setFixedWidth(64);
    }
    g->setColumnStretch(2, 1);
    auto* boven = new QHBoxLayout;
    boven->addLayout(g, 1);
    boven->addWidget(Knoppenkolom(TSVerlof, {BBereken, BVerlofRapport, BhelpVerlof}));
    auto* vl = new QVBoxLayout(TSVerlof);
    vl->setContentsMargins(6, 4, 6, 4);
    vl->setSpacing(2);
    vl->addLayout(boven);
    vl->addWidget(RGFlexVerlof);
    vl->addStretch();
    return TSVerlof;
}

QWidget* TFWerknemer::MaakCAOpagina() {
    TSCAO = new QWidget(PCAanstellingen);
    TSCAO->setObjectName(QStringLiteral("TSCAO"));
    ZetHelpContext(*TSCAO, 3920);
    DBGCao = new widgets::DBGrid(TSCAO);
    DBGCao->setObjectName(QStringLiteral("DBGCao"));
    DBGCao->setDataSource(DSCaoLijst);
    // The grid is read-only: assignments change only through the pop-up menu and the assistant.
    DBGCao->setReadOnly(true);
    DBGCao->setColumns({{QStringLiteral("CAONAAM"), {}, 232, {}, true},
                        {QStringLiteral("Geldigvan"), {}, 0, {}, true},
                        {QStringLiteral("Geldigtot"), {}, 0, {}, true}});
    // Enabled once the arrangements are there (KoppelGegevens).
    BCao = widgets::button("BCao", QStringLiteral("Bewerk &Cao"), TSCAO,
                           QStringLiteral("Bewerken en toekennen van de CAO-gegevens"));
    BCao->setEnabled(false);
    connect(BCao, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BCaoClick(); }); });
    // A double click on an assignment opens the assistant for that arrangement, as the pop-up's
    // edit item does.
    connect(DBGCao, &widgets::DBGrid::doubleClickedRecord, this,
            [this] { widgets::runGuarded([this] { MIBewerkCAOClick(); }); });
    ZetHelpContext(*BCao, 1060);
    BRapportCao = widgets::button("BRapportCao", QStringLiteral("&Rapport CAO's"), TSCAO,
                                  QStringLiteral("Tonen/afdrukken van alle CAO-verlofregelingen"));
    connect(BRapportCao, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { BRapportCaoClick(); }); });
    bhelpCAO = HelpKnop("bhelpCAO", TSCAO, 3920);

    auto* hl = new QHBoxLayout(TSCAO);
    hl->setContentsMargins(6, 6, 6, 6);
    hl->addWidget(DBGCao, 1);
    hl->addWidget(Knoppenkolom(TSCAO, {BCao, BRapportCao, bhelpCAO}));
    return TSCAO;
}

QWidget* TFWerknemer::MaakZiektepagina() {
    TSZiektegegevens = new QWidget(PCAanstellingen);
    TSZiektegegevens->setObjectName(QStringLiteral("TSZiektegegevens"));
    ZetHelpContext(*TSZiektegegevens, 3930);
    // The sick-days field is bound to DSVerlof, the same source as the leave fields.
    EZiektedagen1jan =
        Gebonden(new widgets::DBLineEdit(TSZiektegegevens), "EZiektedagen1jan", DSVerlof,
                 "Ziektedagentot1jan",
                 QStringLiteral("Aaneengesloten ziektedagen aan het eind van het vorige jaar"));
    EZiektedagen1jan->setFixedWidth(64);
    LZiekte1jan = widgets::label("LZiekte1jan",
                                 QStringLiteral("&Aantal aaneengesloten ziektedagen vòòr 1 jan"),
                                 TSZiektegegevens, EZiektedagen1jan);
    BZiekteRapport = widgets::button("BZiekteRapport", QStringLiteral("&Rapport Ziektegegevens"),
                                     TSZiektegegevens);
    BZiekteRapport->setEnabled(false); // while the command unit is not there
    // Created visible with no caption; FormCreate gives it a caption and then hides and disables
    // it.
    BVerlofbijziekte = widgets::button("BVerlofbijziekte", QString(), TSZiektegegevens);
    Opties2 = widgets::button("Opties2", QStringLiteral("&Opties"), TSZiektegegevens,
                              QStringLiteral("Opties bij het roosteren"));
    connect(Opties2, &QPushButton::clicked, this,
            [this] { widgets::runGuarded([this] { Opties2Click(); }); });
    bhelpZiekte = HelpKnop("bhelpZiekte", TSZiektegegevens, 3930);

    auto* veld = new QHBoxLayout;
    veld->addWidget(LZiekte1jan);
    veld->addWidget(EZiektedagen1jan);
    veld->addStretch();
    auto* links = new QVBoxLayout;
    links->addLayout(veld);
    links->addStretch();
    auto* hl = new QHBoxLayout(TSZiektegegevens);
    hl->setContentsMargins(6, 6, 6, 6);
    hl->addLayout(links, 1);
    hl->addWidget(
        Knoppenkolom(TSZiektegegevens, {BZiekteRapport, BVerlofbijziekte, Opties2, bhelpZiekte}));
    return TSZiektegegevens;
}

QPushButton* TFWerknemer::HelpKnop(const char* naam, QWidget* ouder, int context) {
    // Each help button opens its own topic; they all share one tool tip.
    QPushButton* k = widgets::button(naam, QStringLiteral("&Help"), ouder,
                                     QStringLiteral("Hulp invoeren werknemergegevens"));
    connect(k, &QPushButton::clicked, this,
            [this, context] { widgets::runGuarded([this, context] { FormHelp(context); }); });
    return k;
}

void TFWerknemer::FormCreate() {
    // It touches no data: the data module is made after the window.
    if (dynamic_cast<THintStijl*>(QApplication::style()) == nullptr) {
        // A THintStijl that is already installed is kept, so a second window adds no second style;
        // QApplication takes ownership of the new one.
        QApplication::setStyle(new THintStijl);
    }
    BVerlofbijziekte->setText(
        QStringLiteral("&Verlofberekening (disabled)\nbij langdurige ziekte"));
    BVerlofbijziekte->setVisible(false);
    BVerlofbijziekte->setEnabled(false);
    // The default help file; FormHelp may switch to the other file, and Inhoud1Click switches
    // back.
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/KVHtmlHelp.chm"));
    DBGAanstellingsgegevens->setToolTip(
        QStringLiteral("Diverse aanstellingsgegevens\n(Selecteer een veld en druk op\nF1 voor "
                       "meer toelichting)"));
    // Clears the last roster buffer of the window's year.
    Jaar().LaatsteRoosterbuffer.Wis();
    PCAanstellingen->setCurrentWidget(TSAanstellingen);
    // The six appointment columns are 70, 70, 62, 70, 52 and 69 wide: 12 plus 393 plus one per
    // column makes 411, so the group box is fixed at 431.
    int breedte = 12;
    for (const widgets::GridColumn& kolom : DBGAanstellingsgegevens->columns()) {
        breedte += kolom.width + 1;
    }
    GBwerkperioden->setFixedWidth(breedte + 20);
}

void TFWerknemer::KoppelGegevens() {
    const auto zet = [](widgets::DataSource* bron, const std::unique_ptr<data::DataSet>& ds) {
        bron->setDataSet(ds.get());
    };
    // Without a data module nothing is bound and every command keeps the state the constructor
    // gave it.
    if (!CDU) {
        return;
    }
    zet(DSWerknemer, CDU->TbWerknemer);
    zet(DSAanstellingen, CDU->TbAanstellingen);
    zet(DSVerlof, CDU->TbVerlof);
    zet(DSCaoLijst, CDU->TbCaoLijst);
    zet(DSNAW, CDU->TbNAW);
    zet(DSZiek, CDU->TbZiek);
    MINieuwleegdatabestand1->setEnabled(MagNieuwLeegDatabestand());
    // Backup, restore, validation and statistics are for the database administrator.
    for (QAction* a : {Backupmaken1, Backupterugzetten1, ValideerRepareer1, Kengetallen1}) {
        a->setEnabled(MagNieuwLeegDatabestand());
    }
    // A greyed year transition says which right is missing, in its tool tip and on the status
    // line.
    const QString jaarovergang = JaarovergangOntbrekendeRechten();
    // An empty answer means no right is missing: the item is enabled with its caption as tip.
    // Otherwise the reason, with whitespace runs collapsed to single spaces, becomes the tool tip
    // and the status tip that TMenu shows for the greyed item.
    MIJaarovergang->setEnabled(jaarovergang.isEmpty());
    MIJaarovergang->setToolTip(jaarovergang.isEmpty() ? MIJaarovergang->text()
                                                      : jaarovergang.simplified());
    MIJaarovergang->setStatusTip(jaarovergang.simplified());
    // A QMenu shows no action tool tips unless this is on, so without it the reason would appear
    // on the status line only.
    Bestand->setToolTipsVisible(true);
    const auto open = [](const std::unique_ptr<data::DataSet>& ds) {
        return ds && ds->isActive();
    };
    // A command the user's rights took away stays away.
    BBewerk->setEnabled(!BBewerk->isHidden() && open(CDU->TbAanstellingen));
    BCao->setEnabled(!BCao->isHidden() && open(CDU->TbCao));
    // The calculation needs four tables open, and a hidden button stays disabled.
    BBereken->setEnabled(!BBereken->isHidden() && open(CDU->TbAanstellingen) &&
                         open(CDU->TbCaoLijst) && open(CDU->TbCao) && open(CDU->TbVerlof));
    WerkPopupsBij();
    // The wizard shows and prints for everyone who may read arrangements; importing writes one.
    const bool regelingen =
        CDU->TbCao && CDU->TbCao->isActive() && (CDU->Leesrechten & LeesrechtVerlof) != 0;
    MIVerlofregelingenAssistent1->setEnabled(regelingen);
    ExporteerCAOverlofregeling1->setEnabled(regelingen);
    // TbCao is dereferenced only after regelingen has shown it exists and is active.
    ImporteerCAOverlofregeling1->setEnabled(regelingen && !CDU->TbCao->isReadOnly());
    // The commands on the current employee follow the employee: none, a new one being
    // entered, a stored one.
    if (data::DataSet* w = Werknemers()) {
        // A null field means a whole-record change, such as a move to another employee; single
        // field edits are ignored here.
        connect(w, &data::DataSet::dataChange, this, [this](const data::Field* veld) {
            if (veld == nullptr) {
                WerkOpdrachtenBij();
            }
        });
        connect(w, &data::DataSet::stateChange, this, &TFWerknemer::WerkOpdrachtenBij);
    }
    WerkOpdrachtenBij();
}

void TFWerknemer::MIVerlofregelingenAssistent1Click() {
    ToonVerlofregelingenAssistent(this, {});
}

void TFWerknemer::ExporteerCAOverlofregeling1Click() {
    // The exchange group with index 0 opens the export path, and index 1 below the import path.
    ToonVerlofregelingenAssistent(this, {wizard::Groep::ExImport, 0});
}

void TFWerknemer::ImporteerCAOverlofregeling1Click() {
    ToonVerlofregelingenAssistent(this, {wizard::Groep::ExImport, 1});
}

// ---- Closing -----------------------------------------------------------------------------

void TFWerknemer::closeEvent(QCloseEvent* event) {
    // A refusal keeps the window open; FormCloseQuery always agrees.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // gesloten_ makes the closing work run once, even when a close event arrives again.
    if (!gesloten_) {
        gesloten_ = true;
        FormClose();
    }
    event->accept();
}

bool TFWerknemer::FormCloseQuery() {
    return true;
}

void TFWerknemer::FormClose() {
    // The connection is tested once up front, so the later steps run on that answer even if a save
    // drops the connection.
    const bool verbonden = CDU && CDU->IBDatabase1.isConnected();
    try {
        if (verbonden) {
            CDU->BewaarWerknemersBijAfsluiten();
        }
        // Options are saved only for a logged-in user, and only when the options dialog exists.
        if (Ingelogd && verbonden && DOpties) {
            DOpties->BewaarOpties();
        }
        if (verbonden) {
            CDU->SluitDatabase();
        }
    } catch (const std::exception& e) {
        // Any std::exception from saving or closing is shown and swallowed, so the window still
        // closes.
        sys::showException(e);
    }
    // The backup runs only when no database connection is left: after a successful close or when
    // none was made. A close that failed and left the connection skips it.
    if (!CDU || !CDU->IBDatabase1.isConnected()) {
        AutomatischeBackup();
    }
}

// ---- Help and printing -------------------------------------------------------------------

void TFWerknemer::FormHelp(int context) {
    // Topics 5001 to 5999 open in the other help file while the page control is visible; any other
    // topic, or any topic with the pages hidden, uses the default file. For example, 5100 with the
    // pages shown uses the other file and 4210 the default one.
    const bool gegevens = PageControl1->isVisible() && context >= 5001 && context <= 5999;
    sys::setHelpFile(sys::programFolder() + (gegevens ? QStringLiteral("/KervamoCS.chm")
                                                      : QStringLiteral("/KVHtmlHelp.chm")));
    sys::help().showContext(context);
}

void TFWerknemer::PrintForm() {
    sys::printForm(*this);
}

// ---- Navigator ---------------------------------------------------------------------------

bool TFWerknemer::DBNWerknemerBeforeAction(NavKnop knop) {
    data::DataSet* w = Werknemers();
    // With no open employee table, every action goes ahead untouched.
    if (w == nullptr || !w->isActive()) {
        return true;
    }
    switch (knop) {
    case NavKnop::First:
    case NavKnop::Prior:
    case NavKnop::Next:
    case NavKnop::Last:
        // What every page holds is posted first: a row that cannot be posted stops the move.
        w->checkBrowseMode();
        // Changes still cached after posting are saved before the move; ReconcileMelding is set
        // first so the save can report with it.
        if (w->changeCount() > 0) {
            ReconcileMelding =
                QStringLiteral("Wijzigingen aan het vorige record konden niet doorgevoerd worden");
            // The move goes on also when the save failed; what failed was told and what was
            // refused stays in the cache.
            CDU->BewaarWerknemers(-1);
        }
        return true;
    case NavKnop::Delete: {
        // The question names the employee from the NAAM field of the current record.
        const sys::Button antwoord = sys::dialogs().messageBox(
            QStringLiteral("Weet u zeker dat u ALLE gegevens van werknemer ") +
                w->fieldByName(QStringLiteral("NAAM")).asString() +
                QStringLiteral(" wilt verwijderen?"),
            QStringLiteral("Werknemergegevens wissen"),
            sys::Button::Yes | sys::Button::No | sys::Button::Cancel,
            sys::MessageKind::Confirmation);
        // Every answer except Yes, whether No, Cancel or closing the box, throws a data::Error
        // instead of returning.
        if (antwoord != sys::Button::Yes) {
            throw data::Error(QStringLiteral("Wissen werknemer afgebroken"));
        }
        return true;
    }
    default:
        return true;
    }
}

void TFWerknemer::DBNWerknemerClick(NavKnop knop) {
    data::DataSet* w = Werknemers();
    if (w == nullptr || !w->isActive()) {
        return;
    }
    // Post saves through the data module only when employees have changed; Cancel reverts the
    // current record.
    if (knop == NavKnop::Post && CDU->WerknemersGewijzigd()) {
        ReconcileMelding = StandaardReconcileMelding();
        CDU->BewaarWerknemers(0);
    } else if (knop == NavKnop::Cancel) {
        w->revertRecord();
    }
}

// ---- Day administration ------------------------------------------------------------------

void TFWerknemer::BDagenadministratieClick() {
    // Without a data module, open day rows or a stored employee, only a message appears.
    if (!DagenadministratieMogelijk()) {
        sys::dialogs().messageDlg(GeenWerknemerMelding(), sys::MessageKind::Information,
                                  sys::Button::Ok);
        return;
    }
    // Preparation runs before the calendar test, so without a calendar the days still load into
    // this window's own year.
    BereidDagenadministratie();
    const double vandaag = fb::dateToSerial(sys::today());
    if (kalender_ == nullptr) {
        return; // the calendar comes with its own work
    }
    const TWerknemerJaar& kalenderjaar = kalender_->Jaar();
    // Today is selected only when it falls within the calendar's working year; otherwise the
    // calendar keeps its own selection.
    if (vandaag >= kalenderjaar.WerkjaarBegin && vandaag <= kalenderjaar.WerkjaarEinde) {
        const QDate d = sys::today();
        kalender_->SelecteerDag(d.day(), d.month());
    }
    kalender_->ToonModaal();
}

bool TFWerknemer::DagenadministratieMogelijk() const {
    // An employee still being entered does not count: IsOpgeslagenWerknemer must accept the
    // current record.
    return CDU && CDU->DagRijenOpen() && IsOpgeslagenWerknemer(Werknemers());
}

void TFWerknemer::WerkOpdrachtenBij() {
    // A command the user's rights took away stays away.
    BDagenadministratie->setEnabled(!BDagenadministratie->isHidden() &&
                                    DagenadministratieMogelijk());
}

void TFWerknemer::BereidDagenadministratie() {
    data::DataSet* w = Werknemers();
    // Nothing is loaded without an open employee table or open day rows.
    if (w == nullptr || !w->isActive() || !CDU->DagRijenOpen()) {
        return;
    }
    // The employee number keys the refresh of the day rows and the loading of the year's days.
    const std::int32_t nummer = w->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    CDU->VernieuwDagRijen(nummer); // the calendar shows the employee's days as they are now
    // Into the calendar's own year when it is there; else into this window's.
    TWerknemerJaar& jaar = kalender_ != nullptr ? kalender_->Jaar() : Jaar();
    // The bounds are set for CDU's year before the days load, so the day numbers match that year.
    jaar.ZetGrenzen(CDU->Werkjaar);
    LaadJaarDagen(jaar, nummer, jaar.Werkjaar, jaar.JaarDagen);

    if (!CDU->HeeftDagRijen()) {
        // No day rows at all: an empty year with only its weekends and holidays.
        jaar.JaarDagen = TJaarDagen{};
        InitJaarVlaggen(jaar);
        if (kalender_ != nullptr) {
            kalender_->ToonAlleDagen();
        }
        // The original copy is emptied as well, so it matches the freshly reset days.
        jaar.JaarDagenOrigineel = TJaarDagen{};
    } else if (kalender_ != nullptr) {
        // Only the days of the year: a day number past 31 December is no cell of the calendar.
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(jaar); ++d) {
            // DDMM packs day and month as day*100+month: 1503 gives cell 15, 3, the fifteenth of
            // March.
            const int ddmm = DDMMVanDagnummer(jaar.Werkjaar, d);
            kalender_->ToonDagCel(ddmm / 100, ddmm % 100);
        }
    }

    // Appointments load after the days, into the same year object.
    LaadJaarAanstellingen(jaar, jaar.Werkjaar);
    const QString naam = w->fieldByName(QStringLiteral("NAAM")).asString() + QStringLiteral(", ") +
                         w->fieldByName(QStringLiteral("VOORNAAM")).asString();
    if (kalender_ != nullptr) {
        // The caption is "Naam, Voornaam"; the last argument is true only when GESLACHT is exactly
        // "V".
        kalender_->ZetWerknemer(naam,
                                QStringLiteral("Dagenadministratie ") +
                                    QString::number(jaar.Werkjaar) + QLatin1Char(' ') + naam,
                                w->fieldByName(QStringLiteral("GESLACHT")).asString() ==
                                    QStringLiteral("V"));
    }
}

// ---- Appointments ------------------------------------------------------------------------

bool TFWerknemer::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the group box itself, outside its grid, acts as one on the grid and is
    // consumed; every other event passes on.
    if (watched == GBwerkperioden && event->type() == QEvent::MouseButtonDblClick) {
        widgets::runGuarded([this] { DBGAanstellingsgegevensDblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFWerknemer::DBGAanstellingsgegevensDblClick() {
    // Nothing opens while double clicks are switched off, while an appointment dialog is already
    // open, or without an open, non-empty appointments table.
    if (!dubbelklikAanstellingen_ || FAanstelling != nullptr || !CDU || !CDU->TbAanstellingen ||
        !CDU->TbAanstellingen->isActive() || CDU->TbAanstellingen->isEmpty()) {
        return;
    }
    TFAanstelling dialoog(this);
    // FAanstelling points at the dialog on the stack only while it runs. It is cleared on both
    // ways out, so no code sees a dialog that is gone, and the test above blocks a second dialog
    // meanwhile.
    FAanstelling = &dialoog;
    try {
        sys::execModal(dialoog);
    } catch (...) {
        FAanstelling = nullptr;
        throw;
    }
    FAanstelling = nullptr;
}

void TFWerknemer::Aanstellingsrecordtoevoegen1Click() {
    // Adding needs no open dialog, an open appointments table and a stored employee.
    if (FAanstelling != nullptr || !CDU || !CDU->TbAanstellingen ||
        !CDU->TbAanstellingen->isActive() || !IsOpgeslagenWerknemer(Werknemers())) {
        return;
    }
    TFAanstelling dialoog(this);
    FAanstelling = &dialoog;
    try {
        // The new row is inserted before the dialog shows, with the employee's number and a begin
        // date that BeginNieuweAanstelling derives from today.
        VoegAanstellingToe(*CDU->TbAanstellingen,
                           Werknemers()->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(),
                           BeginNieuweAanstelling(Jaar(), fb::dateToSerial(sys::today())));
        dialoog.setWindowTitle(QStringLiteral("Nieuwe Aanstelling Toevoegen"));
        sys::execModal(dialoog);
    } catch (...) {
        // On an exception the pointer is cleared and a row still being inserted is cancelled; the
        // exception then goes on to the caller.
        FAanstelling = nullptr;
        if (CDU->TbAanstellingen->state() == data::DataSetState::Insert) {
            CDU->TbAanstellingen->cancel();
        }
        throw;
    }
    FAanstelling = nullptr;
}

void TFWerknemer::Aanstellingsrecordverwijderen1Click() {
    if (!CDU || !CDU->TbAanstellingen || !CDU->TbAanstellingen->isActive() ||
        CDU->TbAanstellingen->isEmpty()) {
        return;
    }
    // Only Yes removes the current appointment row.
    if (sys::dialogs().messageDlg(QStringLiteral("Record verwijderen?"),
                                  sys::MessageKind::Confirmation,
                                  sys::Button::Yes | sys::Button::No) == sys::Button::Yes) {
        // Cached until the employee tree is saved.
        CDU->TbAanstellingen->remove();
    }
}

void TFWerknemer::BBewerkClick() {
    // The states are recomputed first, so the items match the tables at this moment.
    WerkPopupsBij();
    PMAanstellingen->popup(BBewerk->mapToGlobal(QPoint(0, BBewerk->height())));
}

void TFWerknemer::BCaoClick() {
    WerkPopupsBij();
    PMCaoLijst->popup(BCao->mapToGlobal(QPoint(0, BCao->height())));
}

namespace {

// Whether the checks of a page have an employee to look at.
bool WerknemerAanwezig() {
    // The page checks need an active, non-empty employee table.
    const data::DataSet* w = CDU ? CDU->TbWerknemer.get() : nullptr;
    return w != nullptr && w->isActive() && !w->isEmpty();
}

} // namespace

void TFWerknemer::PCAanstellingenChanging(QWidget* verlaten) {
    // Only the appointments and CAO pages have checks; leaving any other page does nothing.
    if (verlaten == TSAanstellingen) {
        TSAanstellingenExit();
    } else if (verlaten == TSCAO) {
        TSCAOExit();
    }
}

void TFWerknemer::TSAanstellingenExit() {
    if (WerknemerAanwezig() && CDU->TbAanstellingen && CDU->TbAanstellingen->isActive()) {
        // The appointments of the window's year are checked, and MeldAanstellingsfouten reports
        // what it finds.
        MeldAanstellingsfouten(Jaar());
    }
}

void TFWerknemer::TSCAOExit() {
    if (WerknemerAanwezig() && CDU->TbCaoLijst && CDU->TbCaoLijst->isActive()) {
        ControleerCaoDekking(Jaar());
    }
}

void TFWerknemer::FocusVeranderd(QWidget* oud, QWidget* nieuw) {
    // The focus leaves a page that stays shown for a control outside it: check that page.
    // A page change checks through PCAanstellingenChanging.
    if (oud == nullptr || nieuw == nullptr || nieuw->window() != this) {
        return;
    }
    // Focus moving into another window, such as a dialog or the check's own message, was ignored
    // above, which also stops a message box from triggering the check again.
    for (QWidget* pagina : {TSAanstellingen, TSCAO}) {
        // The check runs when focus leaves a page that is current and visible for a control
        // outside the whole tab widget. Moving from the appointments grid to the Naam field checks
        // the appointments page; moving to another tab is left to PCAanstellingenChanging.
        if (pagina->isAncestorOf(oud) && !pagina->isAncestorOf(nieuw) &&
            PCAanstellingen->currentWidget() == pagina && pagina->isVisible() &&
            PCAanstellingen->isAncestorOf(nieuw) == false) {
            // After the focus change, not inside it: the check may show a message.
            QTimer::singleShot(0, this, [this, pagina] {
                widgets::runGuarded([this, pagina] {
                    if (pagina == TSAanstellingen) {
                        TSAanstellingenExit();
                    } else {
                        TSCAOExit();
                    }
                });
            });
        }
    }
}

void TFWerknemer::BBerekenClick() {
    // The index of the flex choice is passed as the calculation mode, and matches the stored
    // Grondslag value.
    const int wijze = RGFlexVerlof->itemIndex();
    // With no result the status panels keep their previous texts.
    if (const std::optional<TVerlofrechtRecord> r = BerekenVerlofrechtWerknemer(Jaar(), wijze)) {
        const std::array<QString, 2> teksten = VerlofrechtStatusteksten(*r);
        // The first text goes to the fixed panel and the second to the stretching one, which cuts
        // it off with "..." when it does not fit.
        StatusBar1[0]->setText(teksten[0]);
        StatusBar1[1]->setText(teksten[1]);
    }
}

namespace {

// The arrangement of the selected assignment; none when nothing is selected.
std::optional<std::int32_t> GeselecteerdeCao() {
    // The number comes from the current row of the assignment list.
    const data::DataSet* lijst = CDU ? CDU->TbCaoLijst.get() : nullptr;
    if (lijst == nullptr || !lijst->isActive() || lijst->isEmpty()) {
        return std::nullopt;
    }
    return lijst->fieldByName(QStringLiteral("CaoNummer")).asInteger();
}

bool Schrijfbaar(const std::unique_ptr<data::DataSet>& ds) {
    // Open and not read-only; write commands need this.
    return ds && ds->isActive() && !ds->isReadOnly();
}

} // namespace

void TFWerknemer::OpenCaoAssistent(WizardVoorinstelling voorinstelling, bool metKeuze) {
    // Nothing opens without an open arrangements table.
    if (!CDU || !CDU->TbCao || !CDU->TbCao->isActive()) {
        return;
    }
    if (metKeuze) {
        // With an empty or closed list this stays nullopt, and the assistant gets no arrangement.
        voorinstelling.caoNummer = GeselecteerdeCao();
    }
    ToonVerlofregelingenAssistent(this, voorinstelling);
}

void TFWerknemer::MIBewerkCAOClick() {
    // Each handler passes a fixed preset of group, index, arrangement and employee number to the
    // assistant.
    OpenCaoAssistent({wizard::Groep::CaoBewerken, 1, {}, 0}, true);
}

void TFWerknemer::MIInsertCAOClick() {
    OpenCaoAssistent({}, false);
}

void TFWerknemer::MICAOToewijzen1Click() {
    const std::int32_t nummer =
        Werknemers() ? Werknemers()->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger() : 0;
    // The current employee's number, or 0 when there is no employee table.
    OpenCaoAssistent({wizard::Groep::ToekenningenBewerken, 0, {}, nummer}, false);
}

void TFWerknemer::MICAOVoegToeAlleClick() {
    // -9999 is passed in place of an employee number here and in the next handler, the two whose
    // items act on all employees.
    OpenCaoAssistent({wizard::Groep::ToekenningenBewerken, 0, {}, -9999}, true);
}

void TFWerknemer::MICAOVerwijderALLEClick() {
    OpenCaoAssistent({wizard::Groep::ToekenningenBewerken, 1, {}, -9999}, true);
}

void TFWerknemer::MIVerwijderCAOClick() {
    OpenCaoAssistent({wizard::Groep::CaoBewerken, 2, {}, 0}, true);
}

void TFWerknemer::MICAOVerwijder1Click() {
    // No question: the deletion is cached until the employee tree is saved.
    if (CDU && Schrijfbaar(CDU->TbCaoLijst) && !CDU->TbCaoLijst->isEmpty()) {
        // Removes the current assignment row, and only from a writable, non-empty list.
        CDU->TbCaoLijst->remove();
    }
}

void TFWerknemer::MaakPopupmenus() {
    // Each item is an action owned by the window, with its handler run through
    // widgets::runGuarded.
    const auto item = [this](QMenu* m, const char* naam, const QString& tekst,
                             void (TFWerknemer::*handler)()) {
        auto* a = widgets::named(new QAction(tekst, this), naam);
        m->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler] { widgets::runGuarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    // Each pop-up carries its own help context.
    const auto popupmenu = [this](const char* naam, int help) {
        auto* m = widgets::named(new QMenu(this), naam);
        ZetHelpContext(*m, help);
        return m;
    };
    PMAanstellingen = popupmenu("PMAanstellingen", 1610);
    Aanstellingsrecordtoevoegen1 = item(PMAanstellingen, "Aanstellingsrecordtoevoegen1",
                                        QStringLiteral("Aanstellingsrecord toevoegen"),
                                        &TFWerknemer::Aanstellingsrecordtoevoegen1Click);
    Aanstellingsgegevensbewerken1 = item(PMAanstellingen, "Aanstellingsgegevensbewerken1",
                                         QStringLiteral("Aanstellingsgegevens bewerken"),
                                         &TFWerknemer::DBGAanstellingsgegevensDblClick);
    Aanstellingsgegevensbewerken1->setProperty("helpContext", 1610);
    Aanstellingsrecordverwijderen1 = item(PMAanstellingen, "Aanstellingsrecordverwijderen1",
                                          QStringLiteral("Aanstellingsrecord verwijderen"),
                                          &TFWerknemer::Aanstellingsrecordverwijderen1Click);
    Aanstellingsrecordverwijderen1->setProperty("helpContext", 1620);
    // The pop-up belongs to the page's scroll box, its group box and the edit button.
    for (QWidget* w :
         {static_cast<QWidget*>(sbWerknemergegevens), static_cast<QWidget*>(GBwerkperioden)}) {
        // A right click on the scroll area or the group box opens the appointments pop-up.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The states are refreshed, and the pop-up opens at the click, mapped from the widget that
        // asked.
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
            WerkPopupsBij();
            PMAanstellingen->popup(w->mapToGlobal(p));
        });
    }

    PMCaoLijst = popupmenu("PMCaoLijst", 1060);
    MIBewerkCAO = item(PMCaoLijst, "MIBewerkCAO", QStringLiteral("Bewerk geselecteerde  CAO"),
                       &TFWerknemer::MIBewerkCAOClick);
    MIInsertCAO =
        item(PMCaoLijst, "MIInsertCAO", QStringLiteral("Voeg nieuwe CAO toe aan CAO-bestand"),
             &TFWerknemer::MIInsertCAOClick);
    MIInsertCAO->setProperty("helpContext", 2030);
    PMCaoLijst->addSeparator();
    MICAOToewijzen1 =
        item(PMCaoLijst, "MICAOToewijzen1", QStringLiteral("Voeg CAO toe aan deze werknemer"),
             &TFWerknemer::MICAOToewijzen1Click);
    MICAOVerwijder1 = item(PMCaoLijst, "MICAOVerwijder1",
                           QStringLiteral("Verwijder geselecteerde CAO bij deze werknemer"),
                           &TFWerknemer::MICAOVerwijder1Click);
    PMCaoLijst->addSeparator();
    MICAOVoegToeAlle = item(PMCaoLijst, "MICAOVoegToeAlle",
                            QStringLiteral("Voeg geselecteerde CAO toe bij ALLE werknemers"),
                            &TFWerknemer::MICAOVoegToeAlleClick);
    MICAOVerwijderALLE = item(PMCaoLijst, "MICAOVerwijderALLE",
                              QStringLiteral("Verwijder geselecteerde CAO bij ALLE werknemers"),
                              &TFWerknemer::MICAOVerwijderALLEClick);
    PMCaoLijst->addSeparator();
    MIVerwijderCAO =
        item(PMCaoLijst, "MIVerwijderCAO", QStringLiteral("Verwijder CAO uit CAO-bestand"),
             &TFWerknemer::MIVerwijderCAOClick);
    MIVerwijderCAO->setProperty("helpContext", 2050);
    DBGCao->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is mapped from the grid's viewport, which is where a scroll area reports its
    // context-menu position.
    connect(DBGCao, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        WerkPopupsBij();
        PMCaoLijst->popup(DBGCao->viewport()->mapToGlobal(p));
    });
    // Initial states, so the items are right before the first opening.
    WerkPopupsBij();
}

void TFWerknemer::WerkPopupsBij() {
    const auto open = [](const std::unique_ptr<data::DataSet>& ds) {
        return ds && ds->isActive();
    };
    // For example, a read-only appointments table with rows enables only the edit item (while
    // double clicks are allowed); adding and deleting need write rights.
    const bool aanstellingen = CDU && open(CDU->TbAanstellingen);
    const bool wijzigen = CDU && Schrijfbaar(CDU->TbAanstellingen);
    const bool gevuld = aanstellingen && !CDU->TbAanstellingen->isEmpty();
    Aanstellingsrecordtoevoegen1->setEnabled(wijzigen && IsOpgeslagenWerknemer(Werknemers()));
    // The edit item follows VerwijderDubbelklik too, so a switched-off double click also greys
    // this item.
    Aanstellingsgegevensbewerken1->setEnabled(gevuld && dubbelklikAanstellingen_);
    Aanstellingsrecordverwijderen1->setEnabled(wijzigen && gevuld);

    // The wizard shows for everyone who sees arrangements; what writes needs write rights.
    const bool regelingen = CDU && open(CDU->TbCao);
    const bool regelingenSchrijven = CDU && Schrijfbaar(CDU->TbCao);
    // Assigning needs a visible arrangements table and a writable assignment list; deleting one
    // assignment also needs a selected row.
    const bool toewijzen = regelingen && CDU && Schrijfbaar(CDU->TbCaoLijst);
    const bool gekozen = GeselecteerdeCao().has_value();
    MIBewerkCAO->setEnabled(regelingen);
    MIInsertCAO->setEnabled(regelingenSchrijven);
    MICAOToewijzen1->setEnabled(toewijzen && IsOpgeslagenWerknemer(Werknemers()));
    MICAOVerwijder1->setEnabled(toewijzen && gekozen);
    MICAOVoegToeAlle->setEnabled(toewijzen);
    MICAOVerwijderALLE->setEnabled(toewijzen);
    MIVerwijderCAO->setEnabled(regelingenSchrijven);
}

void TFWerknemer::BOptiesClick() {
    // The same options dialog opens on its general page here and on its sick-days page in
    // Opties2Click.
    if (DOpties) {
        DOpties->PCOpties->setCurrentWidget(DOpties->TSAlgemeen);
        sys::execModal(*DOpties);
    }
}

void TFWerknemer::Opties2Click() {
    if (DOpties) {
        DOpties->PCOpties->setCurrentWidget(DOpties->TSZiektedagen);
        sys::execModal(*DOpties);
    }
}

// ---- Main menu ---------------------------------------------------------------------------

void TFWerknemer::MINieuwleegdatabestand1Click() {
    // Checked again because the item is enabled from the start and only set by rights in
    // KoppelGegevens.
    if (!MagNieuwLeegDatabestand()) {
        sys::dialogs().messageDlg(
            QStringLiteral("Alleen een databasebeheerder kan een nieuw databestand aanmaken."),
            sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    // The template is the empty database file in the program folder; the new file is a copy of it.
    const QString sjabloon =
        QFileInfo(sys::programFolder() + QStringLiteral("/DATASTRUC/DATASTRUC_KV.kdb"))
            .absoluteFilePath();
    // The command asks about an existing file itself.
    const std::optional<QString> keuze = sys::dialogs().saveFileName(
        QString(), QString(), QStringLiteral("Kervamo bestand (*.kdb)|*.kdb"),
        QStringLiteral("kdb"), sys::Overwrite::DontAsk);
    // A cancelled dialog or an empty name stops here.
    if (!keuze || keuze->isEmpty()) {
        return;
    }
    const QString naam = *keuze;
    // Never over the open database or the template itself.
    const QStringList geopend{Databasebestand,
                              CDU ? CDU->IBDatabase1.params().database : QString()};
    // A non-empty answer is the reason the name is refused; it is shown and nothing is written.
    const QString bezwaar = BezwaarTegenNieuwDatabestand(naam, sjabloon, geopend);
    if (!bezwaar.isEmpty()) {
        sys::dialogs().messageDlg(bezwaar, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    // An existing file is deleted only after Yes, and a failed delete stops before any copy.
    if (QFileInfo::exists(naam)) {
        if (sys::dialogs().messageDlg(QStringLiteral("Bestand ") + naam +
                                          QStringLiteral(" bestaat al. Mag deze gewist worden?"),
                                      sys::MessageKind::Warning,
                                      sys::Button::Yes | sys::Button::No | sys::Button::Cancel) !=
            sys::Button::Yes) {
            return;
        }
        if (!QFile::remove(naam)) {
            sys::dialogs().messageDlg(QStringLiteral("Bestand ") + naam +
                                          QStringLiteral(" kon niet gewist worden."),
                                      sys::MessageKind::Error, sys::Button::Ok);
            return;
        }
    }
    // The copy overwrites, and success or failure is reported either way.
    if (sys::copyFile(sjabloon, naam, sys::CopyMode::Overwrite).ok()) {
        sys::dialogs().messageDlg(
            QStringLiteral("Het nieuwe, lege databestand is aangemaakt.\n\rNaam: ") + naam +
                QStringLiteral("\n\r") +
                QStringLiteral("U kunt nu het programma afsluiten en opnieuw starten met het "
                               "nieuwe databestand."),
            sys::MessageKind::Information, sys::Button::Ok);
    } else {
        sys::dialogs().messageDlg(QStringLiteral("Het bestand ") + naam +
                                      QStringLiteral(" kon niet gemaakt worden."),
                                  sys::MessageKind::Error, sys::Button::Ok);
    }
}

void TFWerknemer::MIRapportgeneratorClick() {
    // The generator runs modally and is destroyed when this handler returns.
    TFrapportGenerator generator(this);
    sys::execModal(generator);
}

void TFWerknemer::BRapportCaoClick() {
    // The arguments choose the arrangements report with no period.
    RapportMaken(0, 9, 0, 0.0, 0.0);
}

namespace {

// Today, moved into the working year.
double VandaagInWerkjaar(const TWerknemerJaar& jaar) {
    // KlemDatumsInWerkjaar clamps a pair of dates; today is passed as both ends and the first is
    // taken.
    double van = fb::dateToSerial(sys::today());
    double tot = van;
    KlemDatumsInWerkjaar(jaar, van, tot);
    return van;
}

} // namespace

void TFWerknemer::MIInroosteringClick() {
    const double dag = VandaagInWerkjaar(Jaar());
    // The two reports of today cover one day, today moved into the working year.
    RapportMaken(1, 0, -1, dag, dag);
}

void TFWerknemer::MIBeschikbaarheidClick() {
    const double dag = VandaagInWerkjaar(Jaar());
    RapportMaken(1, 1, -1, dag, dag);
}

void TFWerknemer::MIJaarkeuzeClick() {
    TFJaarkeuze dialoog(this);
    // The lowest year offered is the year of RoosterBasisDatum.
    const int laagste = JaarVanDatum(RoosterBasisDatum);
    dialoog.SEJaarkeuze->setMinimum(laagste);
    // The spin box starts at the current working year, or at the lowest year when that is higher.
    dialoog.SEJaarkeuze->setValue(qMax<int>(Jaar().Werkjaar, laagste));
    if (sys::execModal(dialoog) != QDialog::Accepted) {
        return;
    }
    // After OK, KiesWerkjaar changes the data module's year, and both year objects are then
    // bounded to it.
    KiesWerkjaar(static_cast<std::uint16_t>(dialoog.SEJaarkeuze->value()));
    Jaar().ZetGrenzen(CDU->Werkjaar);
    if (kalender_ != nullptr) {
        kalender_->Jaar().ZetGrenzen(CDU->Werkjaar);
    }
}

TWerknemerJaar& TFWerknemer::Jaar() {
    // Bounds are moved lazily whenever CDU's year differs, so every caller sees the current
    // working year; without CDU the object is returned as it is.
    if (CDU && jaar_->Werkjaar != CDU->Werkjaar) {
        jaar_->ZetGrenzen(CDU->Werkjaar);
    }
    return *jaar_;
}

void TFWerknemer::MIAfsluitenClick() {
    close();
}

void TFWerknemer::MIZoekenClick() {
    TFZoeken dialoog(this);
    sys::execModal(dialoog);
}

void TFWerknemer::MIWerknemerSelectieClick() {
    // Without the selection dialog nothing runs.
    if (FWerknemerselectie == nullptr) {
        return;
    }
    TFWerknemerselectie& s = *FWerknemerselectie;
    data::DataSet* w = Werknemers();
    // The item is checkable, so its mark flipped before it got here; whatever happens below,
    // a refused condition included, the mark ends up saying whether the filter is on.
    struct TVinkje {
        QAction* item;
        data::DataSet* werknemers;
        // The destructor runs on every way out, exceptions included, and sets the mark from the
        // employee table's filter state.
        ~TVinkje() { item->setChecked(werknemers != nullptr && werknemers->isFiltered()); }
    } vinkje{MIWerknemerSelectie, w};
    const bool ok = sys::execModal(s) == QDialog::Accepted;
    // The filter is set only after OK with a non-empty condition; Cancel, like an empty condition,
    // falls through to the branch that removes the filter.
    if (ok && !s.ESelectie->text().isEmpty()) {
        QString tekst = s.ESelectie->text();
        const TWerknemerSelectie selectie = MaakWerknemerSelectie(
            s.CBVeldnaam->currentText(), s.CBVergelijking->currentIndex(), tekst, w);
        // MaakWerknemerSelectie may rewrite the condition text; the result goes back into the
        // field so the dialog shows it next time.
        s.ESelectie->setText(tekst);
        if (w != nullptr) {
            // The condition is checked against the field before anything changes.
            CDU->ZetWerknemerFilter(SelectieFilter(selectie, *w));
        }
        const QString hint = SelectieTekst(selectie);
        MIWerknemerSelectie->setStatusTip(hint);
        MIWerknemerSelectie->setToolTip(hint);
        MIWerknemerSelectie->setChecked(true);
    } else {
        MIWerknemerSelectie->setStatusTip(QString());
        MIWerknemerSelectie->setToolTip(QString());
        MIWerknemerSelectie->setChecked(false);
        // The filter is cleared only when there is an employee table to clear it on.
        if (w != nullptr) {
            CDU->ZetWerknemerFilter({});
        }
    }
}

void TFWerknemer::MISorterenopafdelingClick(QAction* item) {
    if (CDU) {
        // The sort fields come from the item's object name; without CDU only the mark and the
        // title change.
        CDU->ZetWerknemerVolgorde(SorteerVelden(item->objectName()));
    }
    item->setChecked(true);
    // The title names the chosen order, for example "Sorteren op Afdeling".
    MISorteren->setTitle(QStringLiteral("Sorteren ") + item->text());
}

void TFWerknemer::Inhoud1Click() {
    // The default help file is set again because FormHelp may have left the other one in place.
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/KVHtmlHelp.chm"));
    sys::help().showContents();
}

void TFWerknemer::MIHulpperEmail1Click() {
    // Full encoding keeps the subject's spaces and colon intact for the shell; when the open
    // fails, a message says so.
    if (!sys::shell().open(MailadresHulp().toString(QUrl::FullyEncoded))) {
        sys::dialogs().messageBox(QStringLiteral("Kan mailprogramma niet openen"),
                                  QStringLiteral("Kervamo"), sys::Button::Ok,
                                  sys::MessageKind::Information);
    }
}

void TFWerknemer::MINaarWWWClick() {
    if (!sys::shell().open(QUrl(WebadresMaker()).toString(QUrl::FullyEncoded))) {
        sys::dialogs().messageBox(QStringLiteral("Kan webpagina niet openen"),
                                  QStringLiteral("Kervamo"), sys::Button::Ok,
                                  sys::MessageKind::Information);
    }
}

// ---- What the data module sets -----------------------------------------------------------

QStringList TFWerknemer::Afdelingslijst() const {
    // The department list is the combo box's items, which the data module fills through
    // VoegAfdelingToe.
    return DBEAfdeling->items();
}

void TFWerknemer::VoegAfdelingToe(const QString& afdeling) {
    // The name is appended to the combo's items, and the combo keeps them sorted.
    DBEAfdeling->setItems(DBEAfdeling->items() << afdeling);
}

void TFWerknemer::ZetRecordnummer(const QString& tekst) {
    LRecNo->setText(tekst);
}

void TFWerknemer::WisStatuspanelen() {
    for (QLabel* paneel : StatusBar1) {
        paneel->clear();
    }
}

void TFWerknemer::Verberg(const QString& component) {
    // Menus are tried first: a QMenu is also a QWidget, and hiding the menu widget would leave its
    // entry on the menu bar, so its action is hidden instead. Then actions and then widgets are
    // tried; the first kind found wins, and an unknown name changes nothing.
    if (auto* menu = findChild<QMenu*>(component)) {
        menu->menuAction()->setVisible(false);
        menu->menuAction()->setEnabled(false);
    } else if (auto* actie = findChild<QAction*>(component)) {
        // A hidden command is no command: its shortcut goes too.
        actie->setVisible(false);
        actie->setEnabled(false);
    } else if (auto* widget = findChild<QWidget*>(component)) {
        widget->setVisible(false);
        widget->setEnabled(false);
    }
}

void TFWerknemer::VerwijderTabblad(const QString& tabblad) {
    if (auto* pagina = findChild<QWidget*>(tabblad)) {
        // removeTab does not delete the page, so pointers such as TSAanstellingen stay valid for
        // FocusVeranderd and the exit checks.
        const int plaats = PCAanstellingen->indexOf(pagina);
        // indexOf gives -1 for a page that is no longer a tab, so removing it twice does nothing.
        if (plaats >= 0) {
            PCAanstellingen->removeTab(plaats);
        }
    }
}

void TFWerknemer::ZetAlleenLezenKleur(const QString& component) {
    // The colour is tried one control type at a time; any other type or an unknown name is
    // ignored.
    QWidget* w = findChild<QWidget*>(component);
    if (auto* e = qobject_cast<widgets::DBLineEdit*>(w)) {
        e->setReadOnlyColor(kAlleenLezen);
    } else if (auto* c = qobject_cast<widgets::DBComboBox*>(w)) {
        c->setReadOnlyColor(kAlleenLezen);
    } else if (auto* d = qobject_cast<TDBDateTimePicker*>(w)) {
        d->setReadOnlyColor(kAlleenLezen);
    } else if (auto* r = qobject_cast<widgets::DBRadioGroup*>(w)) {
        r->setReadOnlyColor(kAlleenLezen);
    } else if (auto* g = qobject_cast<widgets::DBGrid*>(w)) {
        g->setReadOnlyColor(kAlleenLezen);
    }
}

void TFWerknemer::Sorteer(const QString& sorteeritem) {
    // Only items of the sort group are accepted, so the name of another action cannot run it from
    // here.
    if (auto* item = findChild<QAction*>(sorteeritem);
        item != nullptr && Sorteergroep->actions().contains(item)) {
        MISorterenopafdelingClick(item);
    }
}

void TFWerknemer::VerwijderDubbelklik(const QString& component) {
    // Only the appointments grid is recognised; clearing the flag stops its double clicks and
    // greys the edit item of the pop-up.
    if (component == QStringLiteral("DBGAanstellingsgegevens")) {
        dubbelklikAanstellingen_ = false;
    }
}

void TFWerknemer::ZetTitel(const QString& titel) {
    setWindowTitle(titel);
}

void TFWerknemer::ZetLabeltekst(const QString& label, const QString& tekst) {
    // An unknown label name is ignored.
    if (auto* l = findChild<QLabel*>(label)) {
        l->setText(tekst);
    }
}

// A new employee counts as stored once its save committed, which no move of the data set
// announces.
void TFWerknemer::WerknemersOpgeslagen() {
    WerkOpdrachtenBij();
}

void TFWerknemer::GegevensHeropend() {
    // The tables were opened again, so the day-administration command is recomputed.
    WerkOpdrachtenBij();
}
