/*
 * Drives the conversion window TForm1 through its controls as a user would: start folders taken
 * from an ini alias, browsing for the source and target folders, a full run with progress, and
 * stopping a run by a signal or by the close button. Dialog answers are queued in advance on the
 * fixture's scripted dialogs, which also record every dialog shown for later checks. The run tests
 * poll the form with a 5 ms QTimer while BStartClick is still running. That works only because the
 * timer fires during the run, so the Qt event loop keeps turning until the run ends. The poller
 * acts only while Bezig() reports a run in progress.
 */
#include "ConversieFixture.h"

#include "convert/convert.h"
#include "system/TerminationSignals.h"
#include "testutils/RecordingHelp.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

using converttest::ConversieTest;
using Type = testutils::ScriptedDialogs::Shown::Type;

class FormConvertTest : public ConversieTest {};
class FormConvertDbTest : public ConversieTest {};

TEST_F(FormConvertTest, OpensOnTheFolderOfAliasZmwin) {
    // The source folder gets old data, and KV.ini in the program folder points the ZMWIN alias
    // under [BDE] at it. The form reads this on construction and fills both path fields from it.
    testutils::LegeOudeGegevens().schrijf(bron());
    QFile ini(programma() + "/KV.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[BDE]\nZMWIN=" + bron() + "\n").toUtf8());
    ini.close();

    TForm1 form;
    EXPECT_EQ(form.windowTitle(), "Converteer Kervamobestanden van BDE naar Interbase");
    EXPECT_EQ(form.EDatabasePath->text(), bron());
    EXPECT_EQ(form.ENewPath->text(), bron());
    // A fresh form is set to create a new file, which is why the label speaks of creating KV.KDB.
    EXPECT_EQ(form.Aanmaken(), AanmakenNieuw);
    EXPECT_EQ(form.Label2->text(),
              QString::fromUtf8("Map waar nieuw databestand KV.KDB gecreëerd wordt"));
    EXPECT_EQ(form.Gauge1->value(), 0);
    EXPECT_EQ(form.findChild<QPushButton*>("BStart")->text(), "&Start");
}

// Closing the window has the help viewer quit, and shows nothing.
TEST_F(FormConvertTest, ClosingQuitsTheHelp) {
    // RecordingHelp counts quits and records help contexts while it lives. The inner block
    // destroys the form before the checks, so the count covers closing and destruction together.
    testutils::RecordingHelp hulp;
    {
        TForm1 form;
        form.show();
        form.close();
    }
    EXPECT_EQ(hulp.quits, 1);
    EXPECT_TRUE(hulp.contexts.isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FormConvertTest, BrowsingChoosesTheFolders) {
    TForm1 form;
    // No KV.ini is written in this test, so the source field starts empty.
    EXPECT_TRUE(form.EDatabasePath->text().isEmpty()); // no alias

    dialogs.answerFile("/data/oud");
    form.BBladerenClick();
    EXPECT_EQ(form.EDatabasePath->text(), "/data/oud");
    // In new-file mode, choosing the source also moves the target to the same folder.
    EXPECT_EQ(form.ENewPath->text(), "/data/oud"); // new file: the same folder

    // In add mode the target field is left alone when the source changes, as the check below
    // confirms.
    form.ZetAanmaken(AanmakenToevoegen);
    dialogs.answerFile("/data/ouder");
    form.BBladerenClick();
    EXPECT_EQ(form.EDatabasePath->text(), "/data/ouder");
    EXPECT_EQ(form.ENewPath->text(), "/data/oud");

    dialogs.answerFile("/data/nieuw");
    form.BNieuwPathClick();
    EXPECT_EQ(form.ENewPath->text(), "/data/nieuw");

    // An empty answer counts as a cancelled chooser and leaves the field as it was.
    dialogs.answerFile(""); // cancelled
    form.BNieuwPathClick();
    EXPECT_EQ(form.ENewPath->text(), "/data/nieuw");

    // The source chooser makes no folders and starts where the last choice was; the target
    // chooser may make one.
    const auto& getoond = dialogs.shown();
    // Four choosers were shown: two for the source, then two for the target. The caption holds the
    // folder each one starts in.
    ASSERT_EQ(getoond.size(), 4u);
    EXPECT_EQ(getoond[0].type, Type::Folder);
    EXPECT_EQ(getoond[0].buttons, sys::Buttons(sys::Button::No));
    EXPECT_EQ(getoond[1].caption, "/data/oud");
    EXPECT_EQ(getoond[2].buttons, sys::Buttons(sys::Button::Yes));
    EXPECT_EQ(getoond[3].caption, "/data/nieuw");
}

// GroteOudeGegevens(25, 2009) writes a source large enough that the run lasts over many timer
// ticks. Its WERKNEMER count is checked as 25 in the signal test.
TEST_F(FormConvertDbTest, RunShowsProgressStaysOpenAndIsPhotographed) {
    testutils::GroteOudeGegevens(25, 2009).schrijf(bron());
    TForm1 form;
    form.EDatabasePath->setText(bron());
    form.ENewPath->setText(doel());
    form.show();

    // While the run goes: photograph the form once it is well under way, and try to close it.
    std::vector<int> gezien;
    bool gefotografeerd = false;
    bool sluitenGeweigerd = false;
    bool invoerUit = false;
    // The lambda runs inside BStartClick. It records the gauge, checks that the inputs are
    // disabled, and acts once at 30% or more.
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        if (!form.Bezig()) {
            return;
        }
        gezien.push_back(form.Gauge1->value());
        invoerUit = !form.BStart->isEnabled() && !form.EDatabasePath->isEnabled();
        if (!gefotografeerd && form.Gauge1->value() >= 30) {
            const QString uitvoer = testutils::testOutputDir();
            QDir().mkpath(uitvoer);
            gefotografeerd = form.grab().save(uitvoer + "/KVConvert_bezig.png");
            // Asked whether to stop: No goes on.
            dialogs.answer(sys::Button::No);
            // close() returns false when the close is refused, and the window must also still be
            // visible.
            sluitenGeweigerd = !form.close() && form.isVisible();
        }
    });
    kijker.start();
    form.BStartClick();
    kijker.stop();

    EXPECT_TRUE(gefotografeerd);
    EXPECT_TRUE(sluitenGeweigerd);
    EXPECT_TRUE(dialogs.texts().contains(
        "De conversie is nog bezig. Wilt u haar stoppen en het programma sluiten? Wat al is "
        "omgezet, wordt dan ongedaan gemaakt."));
    EXPECT_TRUE(invoerUit);
    EXPECT_GT(gezien.size(), 2u);
    // After the run the gauge stands at 100, Start is enabled again, and the last message reports
    // completion.
    EXPECT_EQ(form.Gauge1->value(), 100);
    EXPECT_TRUE(form.BStart->isEnabled());
    EXPECT_EQ(dialogs.texts().back(), "De conversie is afgerond.");
    // The full row count shows that refusing to close left the run going to the end.
    EXPECT_EQ(Lees(doelbestand(), "SELECT COUNT(*) FROM DAG").at(0).at(0).toInt(), 25 * 261 * 2);
    // With no run busy, closing goes ahead without a question.
    EXPECT_TRUE(form.close());
}

TEST_F(FormConvertDbTest, ASignalStopsTheRunUndoesItAndEndsTheProgram) {
    testutils::GroteOudeGegevens(25, 2009).schrijf(bron());
    TForm1 form;
    // Installs the form's handler for termination signals. It is replaced by a no-op after the run
    // because the form is destroyed at the end of the test.
    VangBeeindigingssignalen(form);
    form.EDatabasePath->setText(bron());
    form.ENewPath->setText(doel());
    form.show();

    // SIGTERM to this process once the day rows are being written.
    bool verstuurd = false;
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        // Sends the signal only once, after the gauge reaches 20% or more, so the run is partway
        // through writing.
        if (!verstuurd && form.Bezig() && form.Gauge1->value() >= 20) {
            verstuurd = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    kijker.start();
    // A signal stop reports on stderr instead of in a dialog, so stderr is captured across the run
    // and no click is awaited.
    testing::internal::CaptureStderr();
    form.BStartClick();
    const QString fout = QString::fromStdString(testing::internal::GetCapturedStderr());
    kijker.stop();
    sys::onTerminationSignal([](int) {}); // the form goes with this test

    ASSERT_TRUE(verstuurd);
    // Undone whole, told without waiting for a click, and the window closed.
    EXPECT_FALSE(QFileInfo::exists(doelbestand()));
    EXPECT_FALSE(QFileInfo::exists(doel() + "/KV.KDB.conversie"));
    EXPECT_TRUE(fout.contains("De conversie is gestopt omdat het programma beëindigd wordt bij "))
        << fout.toStdString();
    EXPECT_TRUE(fout.contains("Het nieuwe databestand " + doelbestand() + " is niet gemaakt."))
        << fout.toStdString();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
    EXPECT_FALSE(form.isVisible());

    // The database client kept its connections: a next conversion in this process logs on.
    EXPECT_TRUE(Converteer(AanmakenNieuw)) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(Lees(doelbestand(), "SELECT COUNT(*) FROM WERKNEMER").at(0).at(0).toInt(), 25);
}

// The window's close button during a run asks; Yes stops the run as a signal does: undone
// whole, and the window closes.
TEST_F(FormConvertDbTest, ClosingDuringARunAsksAndStopsItWhole) {
    testutils::GroteOudeGegevens(25, 2009).schrijf(bron());
    TForm1 form;
    form.EDatabasePath->setText(bron());
    form.ENewPath->setText(doel());
    form.show();
    bool gevraagd = false;
    QTimer kijker;
    kijker.setInterval(5);
    QObject::connect(&kijker, &QTimer::timeout, [&] {
        if (!gevraagd && form.Bezig() && form.Gauge1->value() >= 20) {
            gevraagd = true;
            // Yes is queued for the stop question that close() raises during the run.
            dialogs.answer(sys::Button::Yes);
            form.close();
        }
    });
    kijker.start();
    form.BStartClick();
    kijker.stop();

    ASSERT_TRUE(gevraagd);
    // Stopping by Yes leaves the same result as a signal: no target, no working file, and the
    // window hidden.
    EXPECT_FALSE(QFileInfo::exists(doelbestand()));
    EXPECT_FALSE(QFileInfo::exists(doel() + "/KV.KDB.conversie"));
    EXPECT_FALSE(form.isVisible());
}

} // namespace
