/*
 * Runs the admin tool against a real database file that the engine in this test process opens,
 * instead of a scripted service. SetUp fills WERKNEMER with 50 committed rows, then points the
 * tool's Admin* settings at the file and builds the form; TearDown destroys the form before
 * clearing the names. One test backs up, checks the backup's permissions and report, then restores
 * into a new file and counts the rows there. The other validates a sound file, damages a data
 * page, validates again and repairs.
 */
#include "Wachten.h"
#include "core/basis/UGetShareInfo.h"
#include "core/beheer/AdminTool.h"
#include "fb/Statement.h"
#include "testutils/Damage.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestDatabase.h"
#include "ui/frmAdminToolU.h"
#include "ui/frmVerboseU.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The tool on a file that the engine in this process opens: its real services.
class AdminToolDb : public ::testing::Test {
protected:
    void SetUp() override {
        {
            fb::Attachment a;
            a.connect(db.params());
            fb::Transaction tx(a);
            fb::Statement insert(
                tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (?, ?)"));
            // Rows 1 to 50, so the restore test can expect a count of exactly 50 in the copy.
            for (int i = 1; i <= 50; ++i) {
                insert.execute({i, QStringLiteral("Werknemer %1").arg(i)});
            }
            tx.commit();
        }
        AdminDatabaseName = db.path();
        AdminDatabaseFile = db.path();
        AdminServerName = Computernaam();
        AdminUserName = QStringLiteral("SYSDBA");
        // Cleared rather than left as they are, so values set by another test do not carry over.
        AdminPassword.clear();
        AdminServiceServer.clear();
        tool = std::make_unique<TfrmAdminTool>();
    }
    void TearDown() override {
        // The form goes first, while the names it was built with are still set.
        tool.reset();
        AdminDatabaseName.clear();
        AdminDatabaseFile.clear();
    }

    testutils::TestDatabase db;
    // Records every dialog the tool shows; the failure messages print their texts, which carry the
    // tool's errors.
    testutils::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmAdminTool> tool;
};

TEST_F(AdminToolDb, BackupThenRestoreToANewFileThatOpens) {
    const QString backup = db.dir() + QStringLiteral("/kv.gbk");
    tool->EBackup->setText(backup);
    // The click returns only after the run, so the file and the report can be checked at once.
    KlikEnWacht(*tool, tool->btnOK);
    ASSERT_TRUE(QFileInfo::exists(backup)) << dialogs.texts().join('|').toStdString();
    // The backup holds personal data: its owner only.
    EXPECT_EQ(QFile::permissions(backup) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    // More than five lines means the report window took the backup's progress lines, not only its
    // header.
    EXPECT_GT(tool->Verslagen().last()->Regels().size(), 5);

    const QString doel = db.dir() + QStringLiteral("/terug.kdb");
    tool->EBackupnaamRestore->setText(backup);
    tool->ERestoreNaam->setText(doel);
    KlikEnWacht(*tool, tool->BTerugzetten);
    // Same connection parameters with only the database swapped, so the count reads the restored
    // copy and not the original.
    fb::Attachment a;
    fb::ConnectParams p = db.params();
    p.database = doel;
    a.connect(p);
    fb::Transaction tx(a);
    fb::Statement count(tx, QStringLiteral("select count(*) from WERKNEMER"));
    count.execute();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.value(0).toInt(), 50);
}

TEST_F(AdminToolDb, ADamagedFileIsFoundAndCanBeRepaired) {
    KlikEnWacht(*tool, tool->BValideer);
    EXPECT_FALSE(tool->BRepareer->isEnabled());
    EXPECT_EQ(tool->Verslagen().last()->Regels().last(),
              QStringLiteral("Er zijn bij de validering geen fouten gevonden."));

    // After this the same validation must report errors and enable the repair button.
    testutils::damageDataPage(db.path());
    KlikEnWacht(*tool, tool->BValideer);
    EXPECT_TRUE(tool->BRepareer->isEnabled());
    EXPECT_TRUE(tool->Verslagen().last()->Regels().join('\n').contains(
        QStringLiteral("Summary of validation errors")));
    KlikEnWacht(*tool, tool->BRepareer);
    EXPECT_EQ(tool->Verslagen().last()->windowTitle(), QStringLiteral("Verslag reparatie"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

} // namespace
