#pragma once

#include "cdu/CduFixture.h"
#include "convert/Conversie.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/OudeEditie.h"
#include "testutils/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace converttest {

using Rij = std::vector<fb::Value>;
using Rijen = std::vector<Rij>;

// A program folder with the template, the user's settings in a file of the test, the old
// tables in "oud" and the target folder "doel"; the clock on 1 February 2010, noon.
class ConversieTest : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        sys::setFixedNow(QDateTime(QDate(2010, 2, 1), QTime(12, 0)));
        ASSERT_TRUE(QDir().mkpath(programma() + "/DATASTRUC"));
        ASSERT_TRUE(
            QFile::copy(testutils::templateFile(), programma() + "/DATASTRUC/DATASTRUC_KV.kdb"));
        sys::setProgramFolder(programma());
        sys::setUserSettingsFile(map.filePath("gebruiker.conf"));
        ProgressTotal = 0;
        ProgressStep = 0;
    }
    void TearDown() override {
        sys::setUserSettingsFile({});
        sys::setProgramFolder({});
        CduTest::TearDown();
    }

    QString programma() const { return map.filePath("prog"); }
    QString bron() const { return map.filePath("oud"); }
    QString doel() const { return map.filePath("doel"); }
    QString doelbestand() const { return doel() + "/KV.KDB"; }

    // Runs a whole conversion as "&Start" does, keeping every percentage the gauge got.
    bool Converteer(int aanmaken, const QString& doelmap = {}) {
        TConversie c([this](int p) { voortgang.push_back(p); });
        return c.Start(bron(), doelmap.isEmpty() ? doel() : doelmap, aanmaken);
    }

    // The rows of a query on a file, as another connection sees them.
    Rijen Lees(const QString& bestand, const QString& sql) {
        fb::Attachment a;
        Verbind(a, bestand);
        fb::Transaction tx(a);
        fb::Statement s(tx, sql);
        s.execute();
        Rijen rijen;
        while (s.fetch()) {
            rijen.push_back(s.row());
        }
        return rijen;
    }
    // Runs statements on a file as another connection and commits them.
    void Voer(const QString& bestand, std::initializer_list<const char*> sql) {
        fb::Attachment a;
        Verbind(a, bestand);
        fb::Transaction tx(a);
        for (const char* s : sql) {
            fb::execute(tx, QString::fromUtf8(s));
        }
        tx.commit();
    }
    static void Verbind(fb::Attachment& a, const QString& bestand) {
        fb::ConnectParams p;
        p.database = bestand;
        p.user = "SYSDBA";
        a.connect(p);
    }

    QTemporaryDir map;
    std::vector<int> voortgang;
};

// Two values alike: both null, the same text, or the same number, date or time (time stamps
// to the millisecond).
inline bool Gelijk(const fb::Value& a, const fb::Value& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() && b.isNull();
    }
    if (a.isText() || b.isText()) {
        return a.isText() && b.isText() && a.toString() == b.toString();
    }
    if (a.isDateTime() != b.isDateTime()) {
        return false;
    }
    return std::abs(a.toDouble() - b.toDouble()) < 1e-8;
}

inline std::string Tekst(const Rij& rij) {
    QStringList delen;
    for (const fb::Value& v : rij) {
        delen.append(v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return delen.join(QStringLiteral(" | ")).toStdString();
}

inline void VergelijkRijen(const Rijen& gekregen, const Rijen& verwacht, const char* tabel) {
    ASSERT_EQ(gekregen.size(), verwacht.size()) << tabel;
    for (std::size_t r = 0; r < verwacht.size(); ++r) {
        ASSERT_EQ(gekregen[r].size(), verwacht[r].size()) << tabel << " rij " << r;
        for (std::size_t k = 0; k < verwacht[r].size(); ++k) {
            EXPECT_TRUE(Gelijk(gekregen[r][k], verwacht[r][k]))
                << tabel << " rij " << r << " kolom " << k << "\n  gekregen: " << Tekst(gekregen[r])
                << "\n  verwacht: " << Tekst(verwacht[r]);
        }
    }
}

} // namespace converttest
