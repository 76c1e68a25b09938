/*
 * Tests the widget implementations of the program's message boxes, file dialogs, date fields and
 * waiting notice against real Qt dialogs. Each dialog runs its own modal loop, so a test queues a
 * zero-delay timer before opening it. The timer fires inside that loop, inspects
 * QApplication::activeModalWidget, and answers or rejects the dialog; the test checks what was
 * captured once the call returns. ToonEnBeantwoord wraps this pattern for message boxes. Help
 * requests are recorded through RecordingHelp, and ending the program goes through a replaced
 * process ender, so the test process is never ended.
 */
#include "system/TerminationSignals.h"
#include "system/Translations.h"
#include "system/WidgetDialogs.h"
#include "system/WidgetWaitNotice.h"
#include "testutils/RecordingHelp.h"
#include "ui/DRapportWerknemer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// What the message box showed before it was answered with its "No" button.
struct Gezien {
    QString titel;
    QString tekst;
    int breedte = 0;
    // This is the width the caption text needs in the box's own font, compared against breedte.
    int titelbreedte = 0;
    QStringList knoppen;
};

// The timer is queued before toon runs, so it fires inside the box's modal loop. gezien is filled
// there by reference and is complete once toon returns. If the active modal widget is not a
// message box, a failure is added and gezien stays empty.
Gezien ToonEnBeantwoord(const std::function<void()>& toon) {
    Gezien gezien;
    QTimer::singleShot(0, [&gezien] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        gezien.titel = box->windowTitle();
        gezien.tekst = box->text();
        gezien.breedte = box->width();
        gezien.titelbreedte = box->fontMetrics().horizontalAdvance(box->windowTitle());
        for (QAbstractButton* knop : box->buttons()) {
            // Accelerator ampersands are removed, so "&Ja" compares as "Ja".
            gezien.knoppen << knop->text().remove(QLatin1Char('&'));
        }
        // A box without a No button is rejected instead, so the call that showed it still returns.
        box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click()
                                                : box->reject();
    });
    toon();
    return gezien;
}

TEST(Bericht, CaptionsAndButtonsAreDutch) {
    // The Dutch translations must be installed for the captions and Qt's standard button texts to
    // come out as expected.
    ASSERT_TRUE(sys::installDutchTranslations());
    sys::WidgetDialogs dialogen;
    const struct {
        sys::MessageKind soort;
        const char* titel;
    } gevallen[] = {
        {sys::MessageKind::Error, "Fout"},
        {sys::MessageKind::Warning, "Waarschuwing"},
        {sys::MessageKind::Information, "Informatie"},
        {sys::MessageKind::Confirmation, "Bevestigen"},
    };
    // Each kind is shown with Yes, No and Cancel. The caption must match the kind, and the No
    // click must come back as the answer.
    for (const auto& g : gevallen) {
        sys::Button antwoord = sys::Button::None;
        const Gezien gezien = ToonEnBeantwoord([&] {
            antwoord =
                dialogen.messageDlg(QStringLiteral("Doorgaan?"), g.soort,
                                    sys::Button::Yes | sys::Button::No | sys::Button::Cancel, 0);
        });
        EXPECT_EQ(gezien.titel, QString::fromLatin1(g.titel));
        EXPECT_EQ(antwoord, sys::Button::No);
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Ja")))
            << gezien.knoppen.join(',').toStdString();
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Nee")));
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Annuleren")));
    }
}

TEST(Bericht, ABoxIsAtLeastAsWideAsItsCaption) {
    sys::WidgetDialogs dialogen;
    const QString titel =
        QStringLiteral("Een heel lange titel van een bericht dat zelf maar kort is");
    const Gezien gezien = ToonEnBeantwoord([&] {
        dialogen.messageBox(QStringLiteral("Kort."), titel, sys::Button::Ok,
                            sys::MessageKind::Information);
    });
    EXPECT_EQ(gezien.titel, titel);
    // The box must be at least as wide as the caption text measured in the box's font.
    EXPECT_GE(gezien.breedte, gezien.titelbreedte);
}

// A line break written as "\n\r" or "\r\n" shows as one break; two of them as two.
TEST(Bericht, ALineBreakOfTwoCharactersShowsAsOne) {
    sys::WidgetDialogs dialogen;
    // The third case has two two-character breaks followed by a bare trailing \n, which is kept.
    // The fourth shows that bare \n\n is left as it is.
    const struct {
        const char* geschreven;
        const char* getoond;
    } gevallen[] = {
        {"Een.\n\rTwee.", "Een.\nTwee."},
        {"Een.\r\nTwee.", "Een.\nTwee."},
        {"Een.\n\r\n\rTwee.\n", "Een.\n\nTwee.\n"},
        {"Een.\n\nTwee.", "Een.\n\nTwee."},
    };
    for (const auto& g : gevallen) {
        const Gezien gezien = ToonEnBeantwoord([&] {
            dialogen.messageDlg(QString::fromLatin1(g.geschreven), sys::MessageKind::Information,
                                sys::Button::Ok, 0);
        });
        EXPECT_EQ(gezien.tekst, QString::fromLatin1(g.getoond)) << g.geschreven;
    }
}

// A path of thousands of characters breaks into lines the box holds, and a box that fits on
// the screen shows its start and its end with a visible "…" between them.
TEST(Bericht, AVeryLongPathStaysWithinTheBox) {
    sys::WidgetDialogs dialogen;
    QString pad;
    // Appending "/map" plus the current length gives a path of over 4000 characters in many short
    // segments. zonderMappen is one 4000-character segment with no slash to break at.
    while (pad.size() < 4000) {
        pad += QStringLiteral("/map%1").arg(pad.size());
    }
    pad += QStringLiteral("/bestand.kdb");
    const QString zonderMappen =
        QStringLiteral("/") + QString(4000, QLatin1Char('x')) + QStringLiteral(".kdb");
    for (const QString& naam : {pad, zonderMappen}) {
        QRect scherm;
        QRect tekstvlak;
        int labelbreedte = 0;
        QString getoond;
        // The lambda captures the locals by reference and runs inside messageDlg's modal loop; the
        // checks after the call read what it filled in.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box";
                return;
            }
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label == nullptr) {
                ADD_FAILURE() << "no label";
                box->reject();
                return;
            }
            scherm = box->screen()->availableGeometry();
            getoond = label->text();
            labelbreedte = label->width();
            // Lays out the label's text with word wrap in the label's own width and an unbounded
            // height, to measure how wide and tall the text really becomes.
            tekstvlak = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                          Qt::TextWordWrap, label->text());
            box->reject();
        });
        dialogen.messageDlg(QStringLiteral("Kervamo databestand ") + naam +
                                QStringLiteral(" kon niet geopend worden."),
                            sys::MessageKind::Error, sys::Button::Ok, 0);
        EXPECT_LE(tekstvlak.width(), labelbreedte);
        EXPECT_LE(tekstvlak.height(), scherm.height());
        EXPECT_TRUE(getoond.contains(QStringLiteral(" … "))) << getoond.size();
        QString zichtbaar = getoond;
        // Zero-width spaces in the shown text are removed so the comparison sees only visible
        // characters. The first and last 40 characters of the name must survive the shortening.
        zichtbaar.remove(QChar(0x200B));
        EXPECT_TRUE(zichtbaar.startsWith(QStringLiteral("Kervamo databestand ") + naam.left(40)));
        EXPECT_TRUE(
            zichtbaar.endsWith(naam.right(40) + QStringLiteral(" kon niet geopend worden.")));
    }
}

// Help shows the message's topic and is no answer: the same question waits for Yes or No.
TEST(Bericht, HelpShowsTheTopicAndTheQuestionWaitsForItsAnswer) {
    sys::WidgetDialogs dialogen;
    testutils::RecordingHelp hulp;
    int getoond = 0;
    // beantwoord re-queues itself after clicking Help. The first call clicks Help; the second,
    // still finding a message box, clicks No. So getoond reaches 2 only if Help left the question
    // open.
    std::function<void()> beantwoord = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        ++getoond;
        if (getoond == 1) {
            ASSERT_NE(box->button(QMessageBox::Help), nullptr);
            box->button(QMessageBox::Help)->click();
            QTimer::singleShot(0, beantwoord);
        } else {
            box->button(QMessageBox::No)->click();
        }
    };
    QTimer::singleShot(0, beantwoord);
    const sys::Button antwoord =
        dialogen.messageDlg(QStringLiteral("Doorgaan?"), sys::MessageKind::Confirmation,
                            sys::Button::Yes | sys::Button::No | sys::Button::Help, 4340);
    EXPECT_EQ(antwoord, sys::Button::No);
    EXPECT_EQ(getoond, 2);
    // Help must have been asked exactly once, for the context the message was given.
    EXPECT_EQ(hulp.contexts, QList<int>{4340});
}

// A save dialog asks before overwriting unless the caller says it needs no question.
TEST(Bericht, ASaveDialogAsksBeforeOverwritingOnlyWhenItShould) {
    sys::WidgetDialogs dialogen;
    // Both modes are tried. The dialog is rejected, so saveFileName returns no name; the check is
    // on the DontConfirmOverwrite option the dialog was set up with.
    for (const auto overschrijven : {sys::Overwrite::Ask, sys::Overwrite::DontAsk}) {
        bool vraagt = false;
        bool gezien = false;
        QTimer::singleShot(0, [&] {
            auto* dialoog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialoog == nullptr) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            gezien = true;
            vraagt = !dialoog->testOption(QFileDialog::DontConfirmOverwrite);
            dialoog->reject();
        });
        EXPECT_FALSE(dialogen.saveFileName(QString(), QString(), QStringLiteral("Alles|*.*"),
                                           QStringLiteral("txt"), overschrijven));
        EXPECT_TRUE(gezien);
        EXPECT_EQ(vraagt, overschrijven == sys::Overwrite::Ask);
    }
}

// Whatever the machine's locale, the file dialogs show a file's date of change as the program
// writes dates, in a column wide enough for it.
TEST(Bericht, FileDialogsShowDutchDatesInFull) {
    QTemporaryDir map;
    ASSERT_TRUE(map.isValid());
    QFile bestand(map.filePath(QStringLiteral("kopie.kdb")));
    ASSERT_TRUE(bestand.open(QIODevice::WriteOnly));
    // A fixed modification time gives the date column a known value to compare.
    ASSERT_TRUE(bestand.setFileTime(QDateTime(QDate(2026, 9, 30), QTime(16, 44)),
                                    QFileDevice::FileModificationTime));
    bestand.close();
    sys::WidgetDialogs dialogen;
    const std::function<void()> dialogenLijst[] = {
        [&] { dialogen.openFileName(QString(), map.path(), QStringLiteral("Alles|*.*"), 0); },
        [&] {
            dialogen.saveFileName(QString(), map.path(), QStringLiteral("Alles|*.*"),
                                  QStringLiteral("kdb"), sys::Overwrite::Ask);
        },
    };
    for (const auto& toon : dialogenLijst) {
        QString datum;
        int kolom = 0;
        int nodig = 0;
        QTimer::singleShot(0, [&] {
            auto* dialoog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialoog == nullptr) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            // The detail view shows the columns, and column 3 of its tree view is read as the
            // file's date of change.
            dialoog->setViewMode(QFileDialog::Detail);
            auto* lijst = dialoog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (lijst == nullptr) {
                ADD_FAILURE() << "no detailed list";
                dialoog->reject();
                return;
            }
            // The file system is read in the background.
            QModelIndex rij;
            // Polls up to 500 times at 10 ms each, about five seconds in all; qWait lets the
            // background model fill in the folder's rows.
            for (int i = 0; i < 500 && !rij.isValid(); ++i) {
                QTest::qWait(10);
                const QModelIndex wortel = lijst->rootIndex();
                for (int r = 0; r < lijst->model()->rowCount(wortel); ++r) {
                    const QModelIndex naam = lijst->model()->index(r, 0, wortel);
                    if (naam.data().toString() == QLatin1String("kopie.kdb")) {
                        rij = naam.siblingAtColumn(3);
                    }
                }
            }
            if (rij.isValid()) {
                datum = rij.data().toString();
                kolom = lijst->header()->sectionSize(3);
                nodig = lijst->fontMetrics().horizontalAdvance(datum);
            }
            dialoog->reject();
        });
        toon();
        // A day-month-year date with a 24-hour time is expected, and the column must be strictly
        // wider than that text needs.
        EXPECT_EQ(datum, QStringLiteral("30-09-2026 16:44"));
        EXPECT_GT(kolom, nodig);
    }
}

// An open dialog with a help context has a Help button on that topic; one without has none.
TEST(Bericht, AnOpenDialogWithAHelpContextHasAHelpButton) {
    sys::WidgetDialogs dialogen;
    testutils::RecordingHelp hulp;
    // Context 0 must give no Help button and 4350 must give one. Clicking it records the context,
    // so only 4350 ends up in hulp.contexts.
    for (const int context : {0, 4350}) {
        bool knop = false;
        QTimer::singleShot(0, [&] {
            auto* dialoog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialoog == nullptr) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            // Every button box in the dialog is searched for a Help button, and each one found is
            // clicked.
            for (auto* rij : dialoog->findChildren<QDialogButtonBox*>()) {
                if (QPushButton* help = rij->button(QDialogButtonBox::Help); help != nullptr) {
                    knop = true;
                    help->click();
                }
            }
            dialoog->reject();
        });
        EXPECT_FALSE(
            dialogen.openFileName(QString(), QString(), QStringLiteral("Alles|*.*"), context));
        EXPECT_EQ(knop, context != 0);
    }
    EXPECT_EQ(hulp.contexts, QList<int>{4350});
}

// Whatever LANG and LC_ALL say (the tests run under C.UTF-8), the program's start-up makes
// every date field Dutch: the employee report's date shows a Dutch weekday and month.
TEST(Bericht, AfterStartUpDateFieldsAreDutchWhateverTheMachinesLocale) {
    // The current default locale is saved and restored at the end. The default is first set to the
    // system's, so useDutchLocale has to override what the machine says.
    const QLocale eerder;
    QLocale::setDefault(QLocale::system());
    sys::useDutchLocale();
    TDRapportWerknemers dialoog;
    dialoog.DTPRapportDatum->setDate(QDate(2026, 12, 12));
    EXPECT_EQ(dialoog.DTPRapportDatum->text(), QStringLiteral("zaterdag 12 december 2026"));
    // The number check shows the change reaches QLocale() as well: a comma as decimal separator
    // and no group separator.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234,50"));
    QLocale::setDefault(eerder);
}

// The waiting notice's "Programma beëindigen" ends the program from its own click: the loop
// that took the click need not get back to the call that waits on the database first.
TEST(Bericht, TheWaitingNoticesButtonEndsTheProgramAtTheClick) {
    QStringList beeindigd;
    // The process ender is replaced by one that records the code and text, so the click does not
    // end the test run. The scope guard restores the default even when an assertion returns early.
    sys::setProcessEnder([&](const QString& tekst, int code) {
        beeindigd << QStringLiteral("%1 %2").arg(code).arg(tekst);
    });
    const auto herstel = qScopeGuard([] { sys::setProcessEnder({}); });
    sys::WidgetWaitNotice melding;
    melding.show(QStringLiteral("Wachten op de database op server kantoor …"));
    QWidget* venster = nullptr;
    // The notice is found among the visible top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("WachtOpDatabase") && w->isVisible()) {
            venster = w;
        }
    }
    ASSERT_NE(venster, nullptr);
    auto* knop = venster->findChild<QPushButton*>(QStringLiteral("BBeeindigen"));
    ASSERT_NE(knop, nullptr);
    EXPECT_EQ(knop->text(), QStringLiteral("Programma beëindigen"));

    // mouseClick delivers the click directly. The ender must already have run once when it
    // returns, without the test running any event loop.
    QTest::mouseClick(knop, Qt::LeftButton);

    ASSERT_EQ(beeindigd.size(), 1);
    // The recorded entry reads "code text", so the exit code 1 comes first.
    EXPECT_TRUE(beeindigd[0].startsWith(QStringLiteral("1 Het programma is beëindigd terwijl")))
        << beeindigd[0].toStdString();
    // The notice is hidden so its window does not stay open for later tests.
    melding.hide();
}

} // namespace
