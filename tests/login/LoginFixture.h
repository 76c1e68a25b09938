#pragma once

#include "core/basis/Inlogwaarden.h"
#include "core/gegevens/ULogin.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace logintest {

// Stands in for the log-in dialog: each step edits the entries as a user
// would and says OK (true) or Cancel; with no step left it cancels.
class ScriptedLogin final : public TLoginScherm {
public:
    using Step = std::function<bool(TLoginInvoer&)>;

    ScriptedLogin() { ZetLoginScherm(this); }
    ~ScriptedLogin() override { ZetLoginScherm(nullptr); }

    void then(Step step) { steps_.push_back(std::move(step)); }
    // OK on `name` with whatever the boxes hold.
    void choose(const QString& name) {
        then([name](TLoginInvoer& in) {
            in.Naam = name;
            return true;
        });
    }

    bool Toon(TLoginInvoer& invoer) override {
        shown.push_back(invoer);
        if (steps_.empty()) {
            return false;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(invoer);
    }

    std::vector<TLoginInvoer> shown; // the entries as each showing began

private:
    std::deque<Step> steps_;
};

// A program folder with the demo database, a home folder and a per-user
// settings file of its own, all in a temporary folder; the log-in globals are
// reset before and after.
class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ASSERT_TRUE(QDir().mkpath(program() + "/DEMODATA"));
        ASSERT_TRUE(QFile::copy(testutils::templateFile(), program() + "/DEMODATA/Demo_KV.kdb"));
        sys::setProgramFolder(program());
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, home());
        sys::setUserSettingsFile(settingsFile());
    }
    void TearDown() override {
        sys::setProgramFolder({});
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, {});
        sys::setUserSettingsFile({});
        ResetGlobals();
    }
    static void ResetGlobals() {
        Databasebestand.clear();
        Servernaam.clear();
        Gebruikersnaam.clear();
        Wachtwoord.clear();
        SqlRol.clear();
        Gebruikersnummer = 0;
        AutoLogon = 0;
        LogonComplete = 0;
    }

    QString program() const { return root.path() + "/prog"; }
    QString home() const { return root.path() + "/home"; }
    QString settingsFile() const { return root.path() + "/settings.conf"; }

    void writeIni(const QByteArray& content) {
        QFile f(program() + "/KV.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    bool hasSetting(const QString& name) {
        return QSettings(settingsFile(), QSettings::IniFormat).contains(name);
    }

    // Logs on with the log-in globals, as the data module does.
    bool logOn(fb::Attachment& attachment) {
        return MaakVerbinding(attachment, Servernaam, Databasebestand, Gebruikersnaam, Wachtwoord,
                              SqlRol, protocol);
    }

    QTemporaryDir root;
    testutils::ScriptedDialogs dialogs;
    ScriptedLogin login;
    std::uint8_t protocol = 99;
};

} // namespace logintest
