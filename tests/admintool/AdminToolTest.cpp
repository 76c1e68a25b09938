/*
 * Drives the admin tool form against FakeService, which plays a shared FakeScript: the script
 * holds the lines, errors, server properties and hold points a run uses, and records each request
 * and login the tool sends. SetUp fixes the clock so report headers end in kTijd, creates an empty
 * database file in a temporary folder, points the tool settings at it, installs the fake service
 * factory and routes modal dialogs through the opties hook. Most tests click a button, wait, and
 * then check the last report window, the recorded requests and the dialogs shown. The last test
 * calls the restore routine directly, without a form.
 */
#include "core/beheer/AdminTool.h"
#include "FakeService.h"
#include "Wachten.h"
#include "core/basis/UGetShareInfo.h"
#include "fb/EngineLock.h"
#include "system/Clock.h"
#include "system/ModalDialogs.h"
#include "system/PrintDialogs.h"
#include "system/TerminationSignals.h"
#include "testutils/EventLoop.h"
#include "testutils/RecordingHelp.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestPaths.h"
#include "ui/frmAdminToolU.h"
#include "ui/frmOpties.h"
#include "ui/frmVerboseU.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <ibase.h>
#include <iberror.h>

namespace {

// Status code put into the scripted validation error; with it the tool treats the error as
// findings to report, not as a failed run.
constexpr std::intptr_t kValidationSummary = 335740952;
// The fixed time from SetUp as the report headers print it, day first.
const QString kTijd = QStringLiteral("06-12-2010 14:30:55");

// The tool on a database that the fake service manager serves.
class AdminToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the clock fixed, every report header in these tests ends in kTijd.
        sys::setFixedNow(QDateTime(QDate(2010, 12, 6), QTime(14, 30, 55)));
        AdminDatabaseName = map.filePath(QStringLiteral("kv.kdb"));
        AdminDatabaseFile = AdminDatabaseName;
        AdminServerName = Computernaam();
        AdminUserName = QStringLiteral("SYSDBA");
        AdminPassword = QStringLiteral("proef-wachtwoord");
        AdminServiceServer.clear();
        // An empty file, so a file exists at AdminDatabaseFile; the ASSERT stops the test if it
        // cannot be created.
        QFile db(AdminDatabaseFile);
        ASSERT_TRUE(db.open(QIODevice::WriteOnly));
        tool = std::make_unique<TfrmAdminTool>();
        // Each run gets a new FakeService over the same script: the lambda holds a copy of the
        // shared pointer, so tests can change the script between runs and read its records
        // afterwards.
        tool->MaakService = [s = script] {
            return std::make_unique<FakeService>(s);
        };
        // Every modal dialog goes to the test's opties hook; with no hook set it returns Rejected,
        // as if cancelled.
        sys::setModalHandler(
            [this](QDialog& d) { return opties ? opties(d) : int(QDialog::Rejected); });
    }
    void TearDown() override {
        // Handler and clock are reset before the form goes, so no later test inherits them.
        sys::setModalHandler({});
        sys::setFixedNow({});
        tool.reset();
        AdminDatabaseName.clear();
        AdminDatabaseFile.clear();
    }

    // The last report window the tool keeps, or null when it keeps none, so tests can ASSERT on it
    // before use.
    TfrmVerbose* LaatsteVerslag() const {
        const auto lijst = tool->Verslagen();
        return lijst.isEmpty() ? nullptr : lijst.last();
    }

    QTemporaryDir map;
    testutils::ScriptedDialogs dialogs;
    // Shared with every FakeService the factory makes; tests script it before a click and read its
    // requests and logins after.
    std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
    std::unique_ptr<TfrmAdminTool> tool;
    // Answers modal dialogs for the test; the handler in SetUp calls it when set.
    std::function<int(QDialog&)> opties;
};

TEST_F(AdminToolTest, ValidationWithoutFindings) {
    KlikEnWacht(*tool, tool->BValideer);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Verslag validering"));
    EXPECT_EQ(v->Regels(), (QStringList{QStringLiteral("Verslag validering ") + kTijd,
                                        QStringLiteral("Database - ") + AdminDatabaseName, "",
                                        "Er zijn bij de validering geen fouten gevonden."}));
    EXPECT_FALSE(tool->BRepareer->isEnabled());
    // Exactly one request: a validation goes out as a Repair action with only ValidateDB set, on
    // the file path, not the display name.
    ASSERT_EQ(script->requests.size(), 1U);
    EXPECT_EQ(script->requests[0].action, fb::ServiceRequest::Action::Repair);
    EXPECT_EQ(script->requests[0].database, AdminDatabaseFile);
    EXPECT_EQ(script->requests[0].options, static_cast<unsigned>(fb::RepairOption::ValidateDB));
    EXPECT_EQ(script->logins[0].user, QStringLiteral("SYSDBA"));
    EXPECT_TRUE(tool->PCAdmin->isEnabled()); // the commands come back after the run
}

// The command returns while the service runs: its lines reach the report window through the
// window's own event loop, and until the run has ended no second run starts and the tool does
// not close.
TEST_F(AdminToolTest, TheWindowStaysResponsiveAndTakesNoSecondRunWhileAServiceRuns) {
    // The fake service stops after its lines until this promise is set, which keeps the run going.
    std::promise<void> los;
    script->holdAfterLines = los.get_future().share();
    const auto altijdLos = qScopeGuard([&] { LaatLos(los); }); // also when an assertion fails
    script->lines = {QStringLiteral("eerste regel")};
    tool->show();
    tool->BValideer->click();
    // Bezig is already true when click returns, because the run goes on beside the event loop.
    ASSERT_TRUE(tool->Bezig());
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    // Polls up to 6000 times 10 ms, about 60 s, letting events through so the line can arrive.
    for (int i = 0; i < 6000 && !v->Regels().contains(QStringLiteral("eerste regel")); ++i) {
        QTest::qWait(10);
    }
    EXPECT_TRUE(v->Regels().contains(QStringLiteral("eerste regel")));
    EXPECT_TRUE(v->pbBezig->isVisible());
    EXPECT_FALSE(tool->PCAdmin->isEnabled());
    EXPECT_FALSE(tool->BitBtn1->isEnabled());
    // Also when reached another way than through the disabled buttons.
    tool->StatisticsExecute();
    tool->bNuOpschonenClick();
    tool->ValidateExecute();
    // Closing is refused during the run, so the form stays visible.
    tool->close();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->Verslagen().size(), 1);

    // The spy is made before the release, so the end signal cannot be missed.
    QSignalSpy klaar(tool.get(), &TfrmAdminTool::ServiceKlaar);
    LaatLos(los);
    ASSERT_TRUE(klaar.wait(60000));
    EXPECT_FALSE(tool->Bezig());
    EXPECT_TRUE(tool->PCAdmin->isEnabled());
    EXPECT_TRUE(tool->BitBtn1->isEnabled());
    EXPECT_FALSE(v->pbBezig->isVisible());
    // Still one request: the direct calls above started nothing.
    EXPECT_EQ(script->requests.size(), 1U);
    EXPECT_TRUE(dialogs.shown().empty());
}

// A run that does not come back (the engine hangs on a stale lock) leaves the window
// responsive: after a silence the tool says in Dutch that the database programs may be stuck
// and what clears it, and closing it then ends the program, after a question.
TEST_F(AdminToolTest, ARunThatNeverReturnsIsToldAndTheProgramCanBeClosed) {
    std::promise<void> los;
    script->holdAfterLines = los.get_future().share();
    const auto altijdLos = qScopeGuard([&] { LaatLos(los); });
    QStringList beeindigd;
    // The ender records the text the program would end with, instead of ending the test process.
    sys::setProcessEnder([&](const QString& tekst, int) { beeindigd << tekst; });
    const auto herstel = qScopeGuard([] { sys::setProcessEnder({}); });
    // A short silence limit, so the stuck note appears within the test's wait.
    tool->StilteGrens = std::chrono::milliseconds(300);
    script->lines = {QStringLiteral("gbak: opening file")};
    tool->show();
    tool->BValideer->click();
    ASSERT_TRUE(tool->Bezig());
    ASSERT_TRUE(
        testutils::processEventsUntil(60000, [&] { return tool->LVastgelopen->isVisible(); }));
    EXPECT_TRUE(tool->LVastgelopen->text().startsWith(
        QStringLiteral("De databaseprogrammatuur antwoordt al")));
    // It names the lock folder the engine in this program really uses.
    EXPECT_TRUE(tool->LVastgelopen->text().contains(fb::engineLockFolder()));
    // BitBtn1 is enabled again once the note shows, so the user can close while the run still
    // hangs.
    ASSERT_TRUE(tool->BitBtn1->isEnabled());

    // No: the tool waits on.
    dialogs.answer(sys::Button::No);
    // With the scripted No, the click neither ends the program nor closes the form.
    tool->BitBtn1->click();
    EXPECT_TRUE(beeindigd.isEmpty());
    EXPECT_TRUE(tool->isVisible());
    // Yes: the program ends with the note.
    dialogs.answer(sys::Button::Yes);
    // With the scripted Yes, closing ends the program once, with the note's own text.
    tool->close();
    ASSERT_EQ(beeindigd.size(), 1);
    EXPECT_EQ(beeindigd[0], tool->LVastgelopen->text());
    // Two questions were shown, one for each close attempt.
    EXPECT_EQ(dialogs.shown().size(), 2u);

    // A run that ends after all takes the note away.
    QSignalSpy klaar(tool.get(), &TfrmAdminTool::ServiceKlaar);
    LaatLos(los);
    ASSERT_TRUE(klaar.wait(60000));
    // The run ended after all, so the note is hidden again.
    EXPECT_FALSE(tool->LVastgelopen->isVisible());
}

// A run that speaks again after a silence was not stuck: the note goes, and "Sluiten" no
// longer offers to end the program while the run goes on.
TEST_F(AdminToolTest, ALineAfterASilenceTakesTheStuckNoteAway) {
    std::promise<void> los;
    // Second hold: after the line that follows the first hold, the run waits here, so it is still
    // busy when the note goes.
    std::promise<void> einde;
    script->holdAfterLines = los.get_future().share();
    // This line arrives only after los is set; it breaks the silence that made the note appear.
    script->linesAfterHold = {QStringLiteral("gbak: reading data")};
    script->holdAtEnd = einde.get_future().share();
    const auto altijdLos = qScopeGuard([&] {
        LaatLos(los);
        LaatLos(einde);
    });
    tool->StilteGrens = std::chrono::milliseconds(300);
    script->lines = {QStringLiteral("gbak: opening file")};
    tool->show();
    tool->BValideer->click();
    ASSERT_TRUE(
        testutils::processEventsUntil(60000, [&] { return tool->LVastgelopen->isVisible(); }));
    ASSERT_TRUE(tool->BitBtn1->isEnabled());

    // Releasing the first hold lets the line after it through.
    LaatLos(los);
    ASSERT_TRUE(
        testutils::processEventsUntil(60000, [&] { return !tool->LVastgelopen->isVisible(); }));
    EXPECT_TRUE(tool->Bezig());
    // Busy again and not stuck, so BitBtn1 goes back to disabled.
    EXPECT_FALSE(tool->BitBtn1->isEnabled());

    QSignalSpy klaar(tool.get(), &TfrmAdminTool::ServiceKlaar);
    LaatLos(einde);
    ASSERT_TRUE(klaar.wait(60000));
}

TEST_F(AdminToolTest, FindingsAreTheReportAndEnableRepair) {
    // An error carrying kValidationSummary: the tool shows its text as the report instead of an
    // error box.
    script->error = fb::Error(QStringLiteral("Summary of validation errors\n\tNumber of data page "
                                             "errors\t: 1"),
                              0, {kValidationSummary});
    KlikEnWacht(*tool, tool->BValideer);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Regels().contains(QStringLiteral("Number of data page errors\t: 1")))
        << v->Regels().join('|').toStdString();
    EXPECT_TRUE(tool->BRepareer->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty());

    // The repair reports its own findings and leaves the button as it is.
    script->error.reset();
    script->lines = {QStringLiteral("  hersteld  ")};
    KlikEnWacht(*tool, tool->BRepareer);
    TfrmVerbose* r = LaatsteVerslag();
    ASSERT_NE(r, v);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Verslag reparatie"));
    // From the third line on, the repair report holds the scripted line trimmed of spaces and then
    // an empty line.
    EXPECT_EQ(r->Regels().mid(2), (QStringList{"hersteld", ""}));
    EXPECT_EQ(script->requests.back().options, static_cast<unsigned>(fb::RepairOption::MendDB));
    // Enabled before, enabled after: a repair never changes the button.
    EXPECT_TRUE(tool->BRepareer->isEnabled());
    EXPECT_EQ(tool->Verslagen().size(), 2);
}

// A validation or repair that fails (at its attach, or while it runs) closes its window and
// tells the error; only a validation that completed changes "&Repareer".
TEST_F(AdminToolTest, AFailedValidationClosesItsWindowAndLeavesRepairAsItWas) {
    // An error at attach and one during the run; the loops put each in turn into attachError or
    // error.
    const fb::Error wachtwoord(QStringLiteral("Your user name and password are not defined"), 0,
                               {335544472});
    const fb::Error bezig(QStringLiteral("lock time-out on wait transaction"), 0, {1});
    // Two start states times two failure points times two buttons: eight runs, each on a freshly
    // reset script.
    for (const bool herstelbaar : {true, false}) {
        for (const bool bijAanmelden : {true, false}) {
            SCOPED_TRACE(::testing::Message() << herstelbaar << bijAanmelden);
            script->attachError.reset();
            script->error.reset();
            (bijAanmelden ? script->attachError : script->error) =
                bijAanmelden ? wachtwoord : bezig;
            for (QPushButton* knop : {tool->BValideer, tool->BRepareer}) {
                dialogs.clear();
                const auto voor = tool->Verslagen().size();
                // The repair button must be enabled to be clicked, so when the repair is the one
                // tried it starts enabled in every case.
                tool->BRepareer->setEnabled(herstelbaar || knop == tool->BRepareer);
                KlikEnWacht(*tool, knop);
                // Delivers the pending deletes, so a report window closed with deleteLater drops
                // out of Verslagen before the count.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(tool->Verslagen().size(), voor);
                EXPECT_EQ(tool->BRepareer->isEnabled(), herstelbaar || knop == tool->BRepareer);
                // Exactly one dialog, and it quotes the scripted error's message.
                ASSERT_EQ(dialogs.shown().size(), 1U);
                EXPECT_TRUE(
                    dialogs.shown()[0].text.contains((bijAanmelden ? wachtwoord : bezig).message()))
                    << dialogs.shown()[0].text.toStdString();
            }
        }
    }
}

TEST_F(AdminToolTest, SweepEndsWithItsCompletionMessage) {
    KlikEnWacht(*tool, tool->bNuOpschonen);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Opschonen databestand afgerond."));
    // A sweep is sent as a Repair request with only SweepDB set.
    EXPECT_EQ(script->requests[0].options, static_cast<unsigned>(fb::RepairOption::SweepDB));

    // The sweep's own error, then its completion all the same.
    dialogs.clear();
    // An error during the sweep shows two dialogs: the error text followed by the failure note,
    // then the completion notice.
    script->error = fb::Error(QStringLiteral("database shutdown"), 0, {1});
    KlikEnWacht(*tool, tool->bNuOpschonen);
    ASSERT_EQ(dialogs.shown().size(), 2U);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("database shutdown Opschonen niet geslaagd."));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo foutmelding"));
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Opschonen databestand afgerond."));
    EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("Kervamo mededeling"));

    // An attach that fails is an error like any other, and nothing was swept.
    dialogs.clear();
    script->error.reset();
    // A failed attach shows only its error, without the completion notice.
    script->attachError = fb::Error(QStringLiteral("Your user name and password are not "
                                                   "defined"),
                                    0, {335544472});
    KlikEnWacht(*tool, tool->bNuOpschonen);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("password are not defined")));
}

TEST_F(AdminToolTest, SweepIntervalIsSentAsChosen) {
    // Zero is sent as it is, not replaced by a default.
    tool->SESchoonvegen->setValue(0);
    KlikEnWacht(*tool, tool->Button2);
    ASSERT_EQ(script->requests.size(), 1U);
    EXPECT_EQ(script->requests[0].action, fb::ServiceRequest::Action::SweepInterval);
    EXPECT_EQ(script->requests[0].sweepInterval, 0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AdminToolTest, StatisticsReport) {
    // Server properties the statistics report prints before the database part.
    script->properties.rootDirectory = QStringLiteral("/usr/lib/firebird/3.0");
    script->properties.databaseNames = {AdminDatabaseFile};
    script->properties.attachments = 1;
    script->properties.databases = 1;
    script->lines = {QStringLiteral("  Database header page information:  ")};
    // Item 0 of the statistics choices asks for HeaderPages.
    tool->cbStats->setCurrentIndex(0);
    KlikEnWacht(*tool, tool->Button4);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Verslag databestandkengetallen"));
    const QStringList r = v->Regels();
    EXPECT_EQ(r.first(), QStringLiteral("Kenmerken server ") + AdminServerName + " " + kTijd);
    EXPECT_EQ(r[1], QStringLiteral("Locaal adres Interbase = /usr/lib/firebird/3.0"));
    EXPECT_TRUE(r.contains(QStringLiteral("Databestandkengetallen ") + kTijd));
    EXPECT_TRUE(r.contains(QStringLiteral("Database Stats - ") + AdminDatabaseName));
    // The report ends with the scripted line, trimmed, and then "Done".
    EXPECT_EQ(r.mid(r.size() - 2), (QStringList{"Database header page information:", "Done"}));
    EXPECT_EQ(script->requests.back().options,
              static_cast<unsigned>(fb::StatisticsOption::HeaderPages));

    // A typed text that is no item asks for the default report.
    tool->cbStats->setEditText(QStringLiteral("iets"));
    KlikEnWacht(*tool, tool->Button4);
    // Options 0 means the server's default statistics.
    EXPECT_EQ(script->requests.back().options, 0U);
}

TEST_F(AdminToolTest, ARefusedStatisticsChoiceShowsTheServersMessage) {
    // The server refuses the choice; its message must reach both the report and a dialog.
    script->error = fb::Error(QStringLiteral("unrecognized service parameter block"), 0, {1});
    tool->cbStats->setCurrentIndex(1); // Databaselog
    KlikEnWacht(*tool, tool->Button4);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Regels().last(), QStringLiteral("unrecognized service parameter block"));
    EXPECT_EQ(v->Foutregels().last(), QStringLiteral("unrecognized service parameter block"));
    // No "Done": the report stops at the error.
    EXPECT_FALSE(v->Regels().contains(QStringLiteral("Done")));
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("unrecognized service")));
}

TEST_F(AdminToolTest, BackupReportAndItsChecks) {
    // A name on another computer: refused, quoting the file part only.
    tool->EBackup->setText(QStringLiteral("\\\\OTHERPC\\share\\x.gbk"));
    KlikEnWacht(*tool, tool->btnOK);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("De bestandsnaam \"x.gbk\" is niet lokaal op de server."));
    EXPECT_TRUE(script->requests.empty());

    // Never over the database itself.
    dialogs.clear();
    // The database file itself is refused as a backup target.
    tool->EBackup->setText(AdminDatabaseFile);
    KlikEnWacht(*tool, tool->btnOK);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("is een databestand")));
    EXPECT_TRUE(script->requests.empty());

    // An existing file only when the user says so.
    dialogs.clear();
    const QString bestaand = map.filePath(QStringLiteral("oud.gbk"));
    // An existing file with the question answered No: nothing is sent.
    QFile(bestaand).open(QIODevice::WriteOnly);
    tool->EBackup->setText(bestaand);
    dialogs.answer(sys::Button::No);
    KlikEnWacht(*tool, tool->btnOK);
    EXPECT_TRUE(script->requests.empty());

    script->lines = {QStringLiteral("gbak: readied database for backup")};
    const QString nieuw = map.filePath(QStringLiteral("kv.gbk"));
    tool->EBackup->setText(nieuw);
    KlikEnWacht(*tool, tool->btnOK);
    // The label shows the local name the request uses.
    EXPECT_EQ(tool->LBackupLokalenaam->text(), nieuw);
    ASSERT_EQ(script->requests.size(), 1U);
    EXPECT_EQ(script->requests[0].backupFile, nieuw);
    EXPECT_EQ(script->requests[0].database, AdminDatabaseFile);
    // Backups are requested verbose, so the report can show each line.
    EXPECT_TRUE(script->requests[0].verbose);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    // Header plus the scripted line, with no "Done" added, unlike the statistics report.
    EXPECT_EQ(v->Regels(), (QStringList{QStringLiteral("Backup verslag ") + kTijd,
                                        "gbak: readied database for backup"}));
}

// A backup that fails closes its report window and tells the error. A name that gives no local
// path (none, or one without a folder) still goes to the service, which says what is wrong.
TEST_F(AdminToolTest, AFailedBackupClosesItsWindowAndTellsTheError) {
    script->error = fb::Error(QStringLiteral("cannot open backup file"), 0, {1});
    // No name, a bare file name and a full path; for the first two the label shows an empty local
    // name.
    for (const QString& naam :
         {QString(), QStringLiteral("kopie.gbk"), map.filePath(QStringLiteral("kv.gbk"))}) {
        SCOPED_TRACE(naam.toStdString());
        dialogs.clear();
        script->requests.clear();
        tool->EBackup->setText(naam);
        KlikEnWacht(*tool, tool->btnOK);
        // The service gets the local name as the label shows it (empty for these two).
        ASSERT_EQ(script->requests.size(), 1U);
        EXPECT_EQ(script->requests[0].backupFile, tool->LBackupLokalenaam->text());
        // Closed report windows are deleted with deleteLater; delivering those events lets
        // Verslagen be empty.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tool->Verslagen().isEmpty());
        ASSERT_EQ(dialogs.shown().size(), 1U);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("cannot open backup file")));
    }
}

TEST_F(AdminToolTest, RestoreNeverReplacesTheOpenDatabase) {
    tool->EBackupnaamRestore->setText(map.filePath(QStringLiteral("kv.gbk")));
    // The target is the open database, which must be refused without a request.
    tool->ERestoreNaam->setText(AdminDatabaseFile);
    KlikEnWacht(*tool, tool->BTerugzetten);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("niet overschrijven")));
    EXPECT_TRUE(script->requests.empty());

    const QString doel = map.filePath(QStringLiteral("nieuw.kdb"));
    tool->ERestoreNaam->setText(doel);
    KlikEnWacht(*tool, tool->BTerugzetten);
    ASSERT_EQ(script->requests.size(), 1U);
    // Into a work file beside the target, which gets the target's name only when complete.
    EXPECT_EQ(script->requests[0].database, TerugzetWerkbestand(doel));
    // With no options chosen, a restore uses a 4096-byte page size and the OneRelationAtATime and
    // CreateNewDB options.
    EXPECT_EQ(script->requests[0].pageSize, 4096);
    EXPECT_EQ(
        script->requests[0].options,
        static_cast<unsigned>(
            (fb::RestoreOption::OneRelationAtATime | fb::RestoreOption::CreateNewDB).toInt()));
    EXPECT_EQ(LaatsteVerslag()->windowTitle(), QStringLiteral("Verslag terugzetten databastand"));
}

TEST_F(AdminToolTest, RestoreOptionsThroughTheDialog) {
    // Plays the options dialog: row 1 from its default Ja to Nee, row 0 to a 16384 page size.
    opties = [](QDialog& d) {
        auto& o = dynamic_cast<TFAdminOpties&>(d);
        EXPECT_EQ(o.windowTitle(), QStringLiteral("Backup terugzet opties"));
        EXPECT_EQ(o.Waarden().value(1), QStringLiteral("Ja"));
        o.sgOptions->setCurrentCell(1, 1);
        o.cbOptionValue->setCurrentText(QStringLiteral("Nee"));
        o.sgOptions->setCurrentCell(0, 1);
        o.cbOptionValue->setCurrentText(QStringLiteral("16384"));
        // Binstellen applies the values; returning the dialog's result gives the tool what the
        // user chose.
        o.Binstellen->click();
        return o.result();
    };
    KlikEnWacht(*tool, tool->BRestoreOptions);
    // Turning row 1 to Nee swaps CreateNewDB for Replace, and the target label turns to an
    // overwrite label.
    EXPECT_TRUE(tool->RestoreOpties.testFlag(fb::RestoreOption::Replace));
    EXPECT_FALSE(tool->RestoreOpties.testFlag(fb::RestoreOption::CreateNewDB));
    EXPECT_EQ(tool->RestorePaginagrootte, 16384);
    EXPECT_EQ(tool->LRestoreNaam->text(), QStringLiteral("Te overschrijven Kervamobestand (.kdb)"));
}

// The panel over the first row reads as the dialog fills it, before a row is chosen.
TEST_F(AdminToolTest, OptionPanelTextsWhenTheDialogOpens) {
    QStringList panelen;
    // Records the panel text as the dialog opens, then cancels it.
    opties = [&](QDialog& d) {
        panelen.append(dynamic_cast<TFAdminOpties&>(d).pnlOptionName->text());
        return int(QDialog::Rejected);
    };
    KlikEnWacht(*tool, tool->BBackupOpties);
    KlikEnWacht(*tool, tool->BRestoreOptions);
    KlikEnWacht(*tool, tool->BValideringsOpties);
    KlikEnWacht(*tool, tool->BReparatieOpties);
    // The validation and repair dialogs open on the same first row, so their panels read alike;
    // the leading spaces are kept.
    EXPECT_EQ(panelen, (QStringList{" Transporteerbaar format", " Paginagrootte (Bytes)",
                                    "Valideer recordfragmenten", "Valideer recordfragmenten"}));
}

TEST_F(AdminToolTest, ValidationOptionsCarryOverToTheRepair) {
    // The validation dialog has three rows; the first two are set to Ja.
    opties = [](QDialog& d) {
        auto& o = dynamic_cast<TFAdminOpties&>(d);
        EXPECT_EQ(o.sgOptions->rowCount(), 3);
        o.sgOptions->setCurrentCell(0, 1);
        o.cbOptionValue->setCurrentText(QStringLiteral("Ja"));
        o.sgOptions->setCurrentCell(1, 1);
        o.cbOptionValue->setCurrentText(QStringLiteral("Ja"));
        o.Binstellen->click();
        return o.result();
    };
    KlikEnWacht(*tool, tool->BValideringsOpties);
    using V = fb::RepairOption;
    // Both flags join the validation options and are carried into the repair options, each with
    // its own base flag.
    EXPECT_EQ(tool->ValidateOptions, V::ValidateFull | V::IgnoreChecksum | V::ValidateDB);
    EXPECT_EQ(tool->RepairOptions, V::ValidateFull | V::IgnoreChecksum | V::MendDB);

    // The repair dialog has two rows, already showing the carried values; cancelling it keeps the
    // repair options.
    opties = [](QDialog& d) {
        auto& o = dynamic_cast<TFAdminOpties&>(d);
        EXPECT_EQ(o.sgOptions->rowCount(), 2);
        EXPECT_EQ(o.Waarden(), (QStringList{"Ja", "Ja"}));
        return int(QDialog::Rejected);
    };
    KlikEnWacht(*tool, tool->BReparatieOpties);
    EXPECT_EQ(tool->RepairOptions, V::ValidateFull | V::IgnoreChecksum | V::MendDB);
}

// The "..." of the backup file and of a new restore target choose a file to write; what
// becomes of an existing one is the service's business, so the dialog does not ask.
TEST_F(AdminToolTest, TheFileChoicesToWriteDoNotAskBeforeOverwriting) {
    // The backup file button and the new restore target button each open one save-file dialog
    // without an overwrite question.
    for (QPushButton* knop : {tool->BBackupLookup, tool->BRestoreNaam}) {
        SCOPED_TRACE(knop->objectName().toStdString());
        dialogs.clear();
        KlikEnWacht(*tool, knop);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].type, testutils::ScriptedDialogs::Shown::Type::SaveFile);
        EXPECT_FALSE(dialogs.shown()[0].asksOverwrite);
    }
}

TEST_F(AdminToolTest, ReportIsSavedAsRichTextForItsOwner) {
    KlikEnWacht(*tool, tool->BValideer);
    TfrmVerbose* v = LaatsteVerslag();
    ASSERT_NE(v, nullptr);
    // Braces, a backslash, a tab and a non-ASCII letter test the RTF escaping checked below.
    v->VoegToe(QStringLiteral("{a}\\b\tc \u00e9"));
    // An error line, which the file writes in colour 2.
    v->VoegFoutToe(QStringLiteral("mislukt"));
    const QString bestand = map.filePath(QStringLiteral("verslag.rtf"));
    dialogs.answerFile(bestand);
    // BitBtn3 saves; the scripted file dialog answers with bestand.
    v->BitBtn3->click();
    EXPECT_EQ(dialogs.shown().back().text, QString()); // the save dialog, no error after it
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << rtf.toStdString();
    EXPECT_TRUE(
        rtf.contains(QByteArray(QByteArray("Verslag validering ") + kTijd.toUtf8() + "\\par")));
    // Braces and backslash escaped, the tab as \tab, and the letter as its code point 233 with a
    // question mark as fallback.
    EXPECT_TRUE(rtf.contains("\\{a\\}\\\\b\\tab c \\u233?\\par"));
    EXPECT_TRUE(rtf.contains("\\cf2 mislukt\\par"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Owner only: neither group nor others may read the saved report.
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

// "Afdrukken" prints at once, without a print dialog, with the caption as the job's title.
TEST_F(AdminToolTest, ReportPrintsAtOnceUnderItsCaption) {
    // Stands in for the print dialog and counts each time it is asked; it is never supposed to be.
    struct TGeenDialoog final : sys::PrintDialogs {
        bool choosePrinter(QPrinter&, int, QWidget*) override {
            ++gevraagd;
            return false;
        }
        int gevraagd = 0;
    } geenDialoog;
    sys::setPrintDialogs(&geenDialoog);
    const QString pdf = map.filePath(QStringLiteral("afdruk.pdf"));
    // The printer writes a PDF file, so the job title can be read back.
    TfrmVerbose::PrinterInstellen = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    KlikEnWacht(*tool, tool->BValideer);
    LaatsteVerslag()->BitBtn2->click();
    // Both reset before the checks, so an ASSERT that fails does not leave them installed for
    // later tests.
    TfrmVerbose::PrinterInstellen = nullptr;
    sys::setPrintDialogs(nullptr);
    EXPECT_EQ(geenDialoog.gevraagd, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    QProcess info;
    // pdfinfo prints the document's title, which is the report caption; the wait allows 20 s.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("Verslag validering"));
}

// Closing the tool closes a help window it opened and shows nothing.
TEST_F(AdminToolTest, ClosingQuitsTheHelpAndShowsNothing) {
    // Records each help context opened and each quit; it catches the tool's help calls during this
    // test.
    testutils::RecordingHelp hulp;
    tool->show();
    // BitBtn1 closes the tool; showing it again and closing once more gives the second quit.
    KlikEnWacht(*tool, tool->BitBtn1);
    tool->show();
    tool->close();
    EXPECT_TRUE(hulp.contexts.isEmpty());
    EXPECT_EQ(hulp.quits, 2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AdminToolTest, ScreenshotOfEachPage) {
    // Screenshots go to the test output folder, one per page plus one report.
    const QString uit = testutils::testOutputDir() + QStringLiteral("/beheerinstrument");
    ASSERT_TRUE(QDir().mkpath(uit));
    tool->edtDatabaseName->setText(AdminDatabaseName);
    tool->show();
    const std::vector<std::pair<QWidget*, QString>> paginas{{tool->tabBackup, "backup"},
                                                            {tool->tabRestore, "terugzetten"},
                                                            {tool->tabValidate, "valideren"},
                                                            {tool->tabStatistics, "kengetallen"}};
    for (const auto& [pagina, naam] : paginas) {
        tool->PCAdmin->setCurrentWidget(pagina);
        // Lets the new page lay out and paint before grab.
        QApplication::processEvents();
        EXPECT_TRUE(tool->grab().save(uit + "/" + naam + ".png")) << naam.toStdString();
    }
    KlikEnWacht(*tool, tool->BValideer);
    EXPECT_TRUE(LaatsteVerslag()->grab().save(uit + "/verslag.png"));
}

// Where the server names the backup's fault (its question for a next volume, its own words, a
// record it could not restore, contents it cannot read), the user is told the backup's fault in
// Dutch, with the server's lines inside "(Melding van de server: ...)": also when the connection to
// the service broke as it ended, not "the connection is lost, start the program again".
TEST(AdminToolTerugzetMeldingen, TheBackupsFaultIsToldWheneverTheServerNamesIt) {
    // A broken connection as the run ended; cases with it must still name the backup's fault.
    const fb::Error verbroken(QStringLiteral("Error reading data from the connection."), -902,
                              {isc_network_error, isc_net_read_err});
    // Each case: scripted lines, the final error, the Dutch sentence expected after the first
    // line, and a fragment of the server's words.
    const struct {
        const char* Naam;
        QStringList Regels;
        fb::Error Fout;
        const char* Verwacht; // after "Het terugzetten van de backup is mislukt.\n"
        const char* Server;   // in the server's words
    } gevallen[] = {
        {"cut, connection broke",
         {QStringLiteral("gbak: restoring data for table DAG"),
          QStringLiteral("Done with volume #1, \"/data/kv.gbk\""),
          QStringLiteral("  Press return to reopen that file, or type a new")},
         verbroken,
         "Het bestand /data/kv.gbk is geen backup van een databestand, of geen volledige.",
         "gbak: restoring data for table DAG"},
        {"cut, said in the error",
         {QStringLiteral("gbak: restoring data for table DAG")},
         fb::Error(QStringLiteral("unexpected end of file on backup file /data/kv.gbk"), -902,
                   {isc_random}),
         "Het bestand /data/kv.gbk is geen backup van een databestand, of geen volledige.",
         "unexpected end of file on backup file /data/kv.gbk"},
        {"flipped bytes",
         {QStringLiteral("gbak: restoring data for table WERKNEMER")},
         fb::Error(QStringLiteral("validation error for column \"WERKNEMER\".\"NAAM\"\n-"
                                  "record could not be restored\n-Exiting before completion due "
                                  "to errors"),
                   -902, {isc_random}),
         "De backup is beschadigd: niet alle gegevens konden worden teruggezet.",
         "-record could not be restored -Exiting before completion due to errors)"},
        // Contents the restore cannot read: a text that is no valid text, a length that does
        // not fit.
        {"invalid data",
         {QStringLiteral("gbak: restoring data for table NAW")},
         fb::Error(QStringLiteral("Invalid data detected. Use -FIX_FSS_DATA option.\n-Malformed "
                                  "string\n-Exiting before completion due to errors"),
                   -902, {isc_gbak_invalid_data, isc_malformed_string}),
         "De backup /data/kv.gbk is beschadigd en kan niet worden teruggezet.",
         "Invalid data detected"},
        {"string too long",
         {QStringLiteral("gbak: started transaction")},
         fb::Error(QStringLiteral("string truncated\n-Exiting before completion due to errors"),
                   -902, {isc_gbak_string_trunc}),
         "De backup /data/kv.gbk is beschadigd en kan niet worden teruggezet.",
         "string truncated"},
        {"record length",
         {QStringLiteral("gbak: started transaction")},
         fb::Error(QStringLiteral("Expected XDR record length\n-Exiting before completion due "
                                  "to errors"),
                   -902, {isc_gbak_xdr_len_expected}),
         "De backup /data/kv.gbk is beschadigd en kan niet worden teruggezet.",
         "Expected XDR record length"},
    };
    // The targets go here; each case checks none is left behind.
    QTemporaryDir map;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.Naam);
        // A fresh script per case, so no requests or errors carry over.
        auto script = std::make_shared<FakeScript>();
        script->lines = g.Regels;
        script->error = g.Fout;
        FakeService service(script);
        TTerugzetOpdracht o;
        o.Backup = QStringLiteral("/data/kv.gbk");
        o.Doel = map.filePath(QStringLiteral("kv.kdb"));
        o.Opties = fb::RestoreOption::CreateNewDB;
        o.Login = fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()};
        QString fout;
        try {
            // ZetTerug throws TTerugzetFout on failure; the progress lines are dropped here.
            ZetTerug(service, o, [](const QString&) {});
        } catch (const TTerugzetFout& e) {
            fout = e.Melding();
        }
        // The message is the fixed first line, then the case's sentence, then the server's words
        // in brackets.
        EXPECT_TRUE(fout.startsWith(QStringLiteral("Het terugzetten van de backup is mislukt.\n") +
                                    QString::fromUtf8(g.Verwacht) +
                                    QStringLiteral("\n(Melding van de server: ")))
            << fout.toStdString();
        EXPECT_TRUE(fout.contains(QString::fromUtf8(g.Server))) << fout.toStdString();
        // The broken-connection wording must never appear when the server named the backup's
        // fault.
        EXPECT_FALSE(fout.contains(QStringLiteral("verbroken"))) << fout.toStdString();
        // A failed restore leaves no file under the target's name.
        EXPECT_FALSE(QFileInfo::exists(o.Doel));
    }
}

} // namespace
