/*
 * Shows a service run's output in a window of its own. Lines arrive through VoegToe or
 * VoegFoutToe; each is stored in regels_, with a matching error flag in fout_, and is shown as
 * plain text or in red. Foutregels returns only the flagged lines. Saving writes all lines as rich
 * text through VerslagAlsRtf, and printing sends the text view to a printer. The window deletes
 * itself when it is closed, so whoever holds a pointer to it must stop using that pointer once it
 * closes.
 */
#include "ui/frmVerboseU.h"

#include "core/beheer/AdminTool.h"

#include "system/Dialogs.h"
#include "system/ShowException.h"
#include "ui/Vensterhulp.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTextOption>
#include <QVBoxLayout>

// Qt::Window gives it a separate top-level window, while its owner still deletes it along with
// itself.
TfrmVerbose::TfrmVerbose(QWidget* eigenaar)
    : QWidget(eigenaar, Qt::Window)
    , edOutput(new QPlainTextEdit(this))
    , pbBezig(new QProgressBar(this))
    , BitBtn3(new QPushButton(QStringLiteral("Bewaren"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Afdrukken"), this))
    , BitBtn1(new QPushButton(QStringLiteral("Sluiten"), this)) {
    setObjectName(QStringLiteral("frmVerbose"));
    edOutput->setObjectName(QStringLiteral("edOutput"));
    pbBezig->setObjectName(QStringLiteral("pbBezig"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Verbose Output"));
    resize(616, 423);

    QFont lettertype(QStringLiteral("Arial"));
    lettertype.setPointSize(9);
    edOutput->setFont(lettertype);
    edOutput->setReadOnly(true);
    edOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    edOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab stops at 20, 25, 30 and 35 points.
    QTextOption opmaak = edOutput->document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    // Pixels per point: at 96 logical dpi that is 96 / 72 ≈ 1.33, so the 20-point stop falls at
    // about 26.7 pixels.
    const double punt = logicalDpiX() / 72.0;
    for (const int p : {20, 25, 30, 35}) {
        tabs.append(QTextOption::Tab(p * punt, QTextOption::LeftTab));
    }
    opmaak.setTabs(tabs);
    edOutput->document()->setDefaultTextOption(opmaak);

    pbBezig->setRange(0, 0); // busy, without a measure of how far
    pbBezig->setTextVisible(false);
    pbBezig->setMaximumHeight(14);
    pbBezig->hide();

    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(pbBezig, 1);
    knoppen->addStretch();
    knoppen->addWidget(BitBtn3);
    knoppen->addWidget(BitBtn2);
    knoppen->addWidget(BitBtn1);
    auto* kolom = new QVBoxLayout(this);
    kolom->addWidget(edOutput, 1);
    kolom->addLayout(knoppen);

    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmVerbose::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmVerbose::BitBtn2Click);
    CentreerOpScherm(*this);
}

void TfrmVerbose::VoegToe(const QString& regel) {
    regels_.append(regel);
    // fout_ grows in step with regels_, so index i refers to the same line in Foutregels and
    // VerslagAlsRtf.
    fout_.append(false);
    edOutput->appendPlainText(regel);
}

void TfrmVerbose::VoegFoutToe(const QString& regel) {
    regels_.append(regel);
    fout_.append(true);
    // The text is escaped so that characters such as < or & in a line appear as text, not as
    // markup.
    edOutput->appendHtml(QStringLiteral("<span style=\"color:#c00000\">") + regel.toHtmlEscaped() +
                         QStringLiteral("</span>"));
}

QStringList TfrmVerbose::Foutregels() const {
    QStringList uit;
    for (qsizetype i = 0; i < regels_.size(); ++i) {
        if (fout_[i]) {
            uit.append(regels_[i]);
        }
    }
    return uit;
}

void TfrmVerbose::ZetBezig(bool bezig) {
    pbBezig->setVisible(bezig);
}

void TfrmVerbose::BitBtn3Click() {
    const std::optional<QString> naam = sys::dialogs().saveFileName(
        QString(), windowTitle() + QStringLiteral(".txt"),
        QStringLiteral("Tekstbestanden (*.txt)|*.txt|Alle bestanden (*.*)|*.*"),
        QStringLiteral("txt"), sys::Overwrite::DontAsk);
    // Covers a cancelled save dialog as well as an empty name.
    if (!naam || naam->isEmpty()) {
        return;
    }
    // The report as a rich-text document, written whole or not at all, readable by its owner
    // only.
    QSaveFile bestand(*naam);
    // QSaveFile writes to a temporary file, and the target is replaced only by commit; if open
    // fails, commit is skipped and errorString explains why.
    bool gelukt = bestand.open(QIODevice::WriteOnly);
    if (gelukt) {
        bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        bestand.write(VerslagAlsRtf(regels_, fout_));
        gelukt = bestand.commit();
    }
    if (!gelukt) {
        sys::dialogs().messageDlg(QStringLiteral("Het verslag kon niet worden bewaard in ") +
                                      *naam + QStringLiteral(".\r\n") + bestand.errorString(),
                                  sys::MessageKind::Error, sys::Button::Ok);
    }
}

void TfrmVerbose::BitBtn2Click() {
    // Straight to the default printer, the window's caption as the print job's title.
    QPrinter printer;
    printer.setDocName(windowTitle());
    // An optional hook that can adjust the printer before the validity check; when it is unset,
    // the default printer is used as found.
    if (PrinterInstellen) {
        PrinterInstellen(printer);
    }
    // With no valid printer, the user sees an error and nothing is printed.
    if (!printer.isValid()) {
        sys::showError(QStringLiteral("Het verslag kan niet worden afgedrukt: er is geen printer "
                                      "ingesteld."));
        return;
    }
    edOutput->print(&printer);
}
