#include "fb/FbError.h"
#include "fb/Attachment.h"
#include "testutils/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

namespace {

TEST(FbError, TheUsualCausesAreToldApartByTheirCodes) {
    const struct {
        const char* naam;
        std::vector<std::intptr_t> codes;
        int systeemfout;
        fb::Cause oorzaak;
    } gevallen[] = {
        {"no file", {isc_io_error, isc_io_open_err}, ENOENT, fb::Cause::FileMissing},
        {"no folder", {isc_io_error, isc_io_open_err}, ENOTDIR, fb::Cause::FileMissing},
        {"no read right", {isc_io_error, isc_io_open_err}, EACCES, fb::Cause::NoPermission},
        {"too short", {isc_io_error, isc_random}, 0, fb::Cause::NotADatabase},
        {"no database", {isc_bad_db_format}, 0, fb::Cause::NotADatabase},
        {"no server", {isc_network_error, isc_net_connect_err}, 0, fb::Cause::NoServer},
        {"unknown host", {isc_network_error, isc_net_lookup_err}, 0, fb::Cause::NoServer},
        {"password", {isc_login}, 0, fb::Cause::Login},
        {"no rights", {isc_no_priv}, 0, fb::Cause::NoPermission},
        {"killed", {isc_att_shutdown}, 0, fb::Cause::ConnectionLost},
        {"network gone", {isc_network_error, isc_net_read_err}, 0, fb::Cause::ConnectionLost},
        {"something else", {isc_update_conflict}, 0, fb::Cause::Other},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        const fb::Error fout(QStringLiteral("engine text."), -902, g.codes, g.systeemfout);
        EXPECT_EQ(fout.cause(), g.oorzaak);
        EXPECT_EQ(fout.message(), QStringLiteral("engine text."));
        if (g.oorzaak == fb::Cause::Other) {
            EXPECT_TRUE(fout.explanation().isEmpty());
            EXPECT_EQ(fout.text(), QStringLiteral("engine text"));
            EXPECT_STREQ(fout.what(), "engine text.");
        } else {
            // The Dutch reason first, the engine's text below it.
            EXPECT_FALSE(fout.explanation().isEmpty());
            EXPECT_EQ(fout.text(), fout.explanation() +
                                       QStringLiteral("\n(Melding van de database: engine text)"));
            EXPECT_EQ(QString::fromUtf8(fout.what()), fout.text());
        }
    }
}

TEST(FbError, AFileThatCannotBeOpenedSaysWhy) {
    QTemporaryDir map;
    const auto pad = [&map](const char* naam) {
        return map.filePath(QString::fromLatin1(naam));
    };
    QFile tekst(pad("tekst.kdb"));
    ASSERT_TRUE(tekst.open(QIODevice::WriteOnly));
    tekst.write("geen database\n");
    tekst.close();
    QFile bron(testutils::templateFile());
    ASSERT_TRUE(bron.open(QIODevice::ReadOnly));
    const QByteArray database = bron.readAll();
    QFile kort(pad("afgebroken.kdb"));
    ASSERT_TRUE(kort.open(QIODevice::WriteOnly));
    kort.write(database.left(5000));
    kort.close();
    QFile kapot(pad("beschadigd.kdb"));
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    kapot.write(QByteArray(200, '\x5a') + database.mid(200));
    kapot.close();

    const struct {
        const char* bestand;
        fb::Cause oorzaak;
    } gevallen[] = {
        {"ontbreekt.kdb", fb::Cause::FileMissing},   {"geen/map/x.kdb", fb::Cause::FileMissing},
        {"tekst.kdb", fb::Cause::NotADatabase},      {"afgebroken.kdb", fb::Cause::NotADatabase},
        {"beschadigd.kdb", fb::Cause::NotADatabase},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.bestand);
        fb::Attachment a;
        fb::ConnectParams p;
        p.database = pad(g.bestand);
        p.user = QStringLiteral("SYSDBA");
        try {
            a.connect(p);
            ADD_FAILURE() << "opened";
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.cause(), g.oorzaak) << e.message().toStdString();
        }
    }
}

} // namespace
