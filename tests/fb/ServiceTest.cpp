/*
 * Exercises the service manager against a test database seeded with 300 employee rows: backup and
 * restore, validation and mending of a damaged file, sweeps and the sweep interval, statistics,
 * server properties, and how a connection string names its server. Each test sends its request
 * through runToEnd, which starts it, collects every Line output until End, and turns a thrown
 * fb::Error into part of the outcome, so a test can check both the lines and how the service
 * ended. The fixture fills WERKNEMER over its own attachment before the service attaches, and
 * employees() counts rows in any file over a fresh attachment.
 */
#include "fb/FbError.h"
#include "fb/ServiceManager.h"
#include "fb/Statement.h"
#include "testutils/Damage.h"
#include "testutils/TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Everything a service wrote until it ended; the error it ended with, if any.
struct Outcome {
    QStringList lines;
    std::optional<fb::Error> error;
};

// Outputs that are neither Line nor End are read and dropped; an error thrown by start or by any
// readLine ends the loop and keeps the lines read until then.
Outcome runToEnd(fb::ServiceManager& service, const fb::ServiceRequest& request) {
    Outcome run;
    try {
        service.start(request);
        for (;;) {
            const fb::ServiceOutput out = service.readLine();
            if (out.kind == fb::ServiceOutput::Kind::End) {
                break;
            }
            if (out.kind == fb::ServiceOutput::Kind::Line) {
                run.lines.append(out.text);
            }
        }
    } catch (const fb::Error& e) {
        run.error = e;
    }
    return run;
}

class ServiceTest : public ::testing::Test {
protected:
    // The 300 rows are committed and the attachment closed before the service attaches, so the
    // backups and restores below find them in the file.
    void SetUp() override {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        fb::Statement insert(
            tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (?, ?)"));
        for (int i = 1; i <= 300; ++i) {
            insert.execute({i, QStringLiteral("Werknemer %1").arg(i)});
        }
        tx.commit();
        a.disconnect();
        service.attach(login);
    }

    // Returns -1 only when the count yields no row; a file that cannot be opened throws from
    // connect instead.
    int employees(const QString& file) {
        fb::Attachment a;
        fb::ConnectParams p = db.params();
        // Only the file differs; user and password stay those of the fixture database.
        p.database = file;
        a.connect(p);
        fb::Transaction tx(a);
        fb::Statement count(tx, QStringLiteral("select count(*) from WERKNEMER"));
        count.execute();
        return count.fetch() ? count.value(0).toInt() : -1;
    }

    testutils::TestDatabase db;
    fb::ServiceLogin login{QString(), QStringLiteral("SYSDBA"), QString()};
    fb::ServiceManager service;
};

TEST_F(ServiceTest, BackupRestoreToNewFileOpens) {
    const QString backup = db.dir() + QStringLiteral("/kv.gbk");
    // The final true asks for verbose output, which is why the lines are expected to be non-empty
    // below.
    const Outcome b = runToEnd(service, fb::ServiceRequest::backup(db.path(), backup, {}, true));
    // GoogleTest evaluates the streamed message only when the assertion fails, that is when error
    // holds a value, so the dereference is reached only then.
    ASSERT_FALSE(b.error) << b.error->message().toStdString();
    EXPECT_FALSE(b.lines.isEmpty()); // verbose
    ASSERT_TRUE(QFileInfo::exists(backup));

    const QString target = db.dir() + QStringLiteral("/nieuw.kdb");
    const Outcome r =
        runToEnd(service, fb::ServiceRequest::restore(backup, target,
                                                      fb::RestoreOption::CreateNewDB, 8192, true));
    ASSERT_FALSE(r.error) << r.error->message().toStdString();
    // The restored file holds all 300 seeded rows.
    EXPECT_EQ(employees(target), 300);
}

TEST_F(ServiceTest, RestoreOverExistingFileNeedsReplace) {
    const QString backup = db.dir() + QStringLiteral("/kv.gbk");
    ASSERT_FALSE(runToEnd(service, fb::ServiceRequest::backup(db.path(), backup, {}, false)).error);
    const QString target = db.dir() + QStringLiteral("/bestaand.kdb");
    // A fresh TestDatabase has no seeded rows, so the copy exists with zero employees.
    ASSERT_TRUE(QFile::copy(testutils::TestDatabase().path(), target));

    const Outcome refused =
        runToEnd(service, fb::ServiceRequest::restore(backup, target,
                                                      fb::RestoreOption::CreateNewDB, 0, false));
    // CreateNewDB refuses a file that exists, and the check below shows the file is left as it
    // was.
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(employees(target), 0);

    const Outcome replaced = runToEnd(
        service, fb::ServiceRequest::restore(backup, target, fb::RestoreOption::Replace, 0, false));
    ASSERT_FALSE(replaced.error) << replaced.error->message().toStdString();
    EXPECT_EQ(employees(target), 300);
}

TEST_F(ServiceTest, ValidationOfCleanAndDamagedFile) {
    const Outcome clean = runToEnd(
        service, fb::ServiceRequest::repair(db.path(), fb::RepairOption::ValidateDB |
                                                           fb::RepairOption::ValidateFull));
    EXPECT_FALSE(clean.error) << clean.error->message().toStdString();
    // A sound file gives neither lines nor an error.
    EXPECT_TRUE(clean.lines.isEmpty()) << clean.lines.join(QLatin1Char('\n')).toStdString();

    testutils::damageDataPage(db.path());
    // The server reports its findings as the error the service ends with.
    const Outcome damaged =
        runToEnd(service, fb::ServiceRequest::repair(db.path(), fb::RepairOption::ValidateDB));
    ASSERT_TRUE(damaged.error);
    // Findings are told apart from real failures by isValidationSummary, as the sweep of a missing
    // file below shows from the other side.
    EXPECT_TRUE(damaged.error->isValidationSummary()) << damaged.error->message().toStdString();
    EXPECT_TRUE(damaged.error->message().contains(QStringLiteral("Summary of validation errors")));

    const Outcome mended =
        runToEnd(service, fb::ServiceRequest::repair(db.path(), fb::RepairOption::MendDB));
    // Mending also ends with the validation summary as its error.
    ASSERT_TRUE(mended.error);
    EXPECT_TRUE(mended.error->isValidationSummary());
    const Outcome after =
        runToEnd(service, fb::ServiceRequest::repair(db.path(), fb::RepairOption::ValidateDB));
    // What the mend left (warnings at most) is reported the same way, never as a failure.
    EXPECT_TRUE(!after.error || after.error->isValidationSummary());
}

TEST_F(ServiceTest, SweepOfMissingFileFails) {
    const Outcome r =
        runToEnd(service, fb::ServiceRequest::repair(db.dir() + QStringLiteral("/geen.kdb"),
                                                     fb::RepairOption::SweepDB));
    ASSERT_TRUE(r.error);
    // A missing file fails with an ordinary error, not with a validation summary.
    EXPECT_FALSE(r.error->isValidationSummary());
}

TEST_F(ServiceTest, SweepAndSweepInterval) {
    EXPECT_FALSE(
        runToEnd(service, fb::ServiceRequest::repair(db.path(), fb::RepairOption::SweepDB)).error);
    // An interval of 0 is accepted as well.
    EXPECT_FALSE(runToEnd(service, fb::ServiceRequest::setSweepInterval(db.path(), 0)).error);

    ASSERT_FALSE(runToEnd(service, fb::ServiceRequest::setSweepInterval(db.path(), 12000)).error);
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    // The new interval is read back through the monitoring table on a normal attachment.
    fb::Statement s(tx, QStringLiteral("select MON$SWEEP_INTERVAL from MON$DATABASE"));
    s.execute();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 12000);
}

TEST_F(ServiceTest, EveryStatisticsChoice) {
    using S = fb::StatisticsOption;
    // Each of these choices must succeed and write at least one line; DbLog is checked apart.
    for (const S o : {S::None, S::HeaderPages, S::IndexPages, S::DataPages, S::SystemRelations}) {
        const Outcome r = runToEnd(service, fb::ServiceRequest::statistics(db.path(), o));
        // The option is printed as its number so a failure names the choice.
        EXPECT_FALSE(r.error) << static_cast<int>(o) << ": " << r.error->message().toStdString();
        EXPECT_FALSE(r.lines.isEmpty()) << static_cast<int>(o);
    }
    // The log pages are gone from this server: it refuses the choice with its own message.
    const Outcome log = runToEnd(service, fb::ServiceRequest::statistics(db.path(), S::DbLog));
    ASSERT_TRUE(log.error);
    EXPECT_FALSE(log.error->message().isEmpty());
}

// Only non-emptiness is checked, as the values depend on the server.
TEST_F(ServiceTest, ServerProperties) {
    const fb::ServerProperties p = service.serverProperties();
    EXPECT_FALSE(p.serverVersion.isEmpty());
    EXPECT_FALSE(p.implementation.isEmpty());
    EXPECT_GT(p.serviceVersion, 0);
    EXPECT_FALSE(p.rootDirectory.isEmpty());
}

// A plain Unix path or a Windows drive path has no server; otherwise the text before the colon is
// the server, a port suffix such as /3051 included, and serviceName prefixes "server:" only when a
// server is given.
TEST(ServiceNames, ServerOfConnection) {
    EXPECT_EQ(fb::serverOfConnection(QStringLiteral("/data/kv.kdb")), QString());
    EXPECT_EQ(fb::serverOfConnection(QStringLiteral("C:\\Data\\KV.KDB")), QString());
    EXPECT_EQ(fb::serverOfConnection(QStringLiteral("srv:/data/kv.kdb")), QStringLiteral("srv"));
    EXPECT_EQ(fb::serverOfConnection(QStringLiteral("srv/3051:/data/kv.kdb")),
              QStringLiteral("srv/3051"));
    EXPECT_EQ(fb::ServiceManager::serviceName(QString()), QStringLiteral("service_mgr"));
    EXPECT_EQ(fb::ServiceManager::serviceName(QStringLiteral("srv")),
              QStringLiteral("srv:service_mgr"));
}

} // namespace
