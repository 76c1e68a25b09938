/*
 * Tests the conversion between admin-tool option flags and the text rows that each mode (backup,
 * restore, validation, repair) shows, plus AdminTool's default backup name, statistics choice and
 * server property lines. OptieRijen turns a flag set, a report switch and a page size into rows of
 * text values. LeesOptieRijen reads such texts back onto a starting value set. The round-trip test
 * checks both directions against one table. NaValideringsopties derives both the validation and
 * the repair flags from a single validation choice.
 */
#include "core/basis/AdminOpties.h"
#include "core/beheer/AdminTool.h"

#include <gtest/gtest.h>

namespace {

using B = fb::BackupOption;
using R = fb::RestoreOption;
using V = fb::RepairOption;

// Keeps only each row's Waarde, in row order, so a whole mode compares as one QStringList.
QStringList Waarden(const std::vector<TServiceOptieRij>& rijen) {
    QStringList w;
    for (const auto& r : rijen) {
        w.append(r.Waarde);
    }
    return w;
}

// Both overloads reduce a combined set or a single flag to the plain unsigned kept in
// TOptieWaarden, so the table can mix both.
template <typename E> unsigned Bits(QFlags<E> opties) {
    return static_cast<unsigned>(opties.toInt());
}
template <typename E> unsigned Bits(E optie) {
    return static_cast<unsigned>(optie);
}

// Each row of each mode: the option set shown as values, and the values read back.
struct TRijGeval {
    TOptieModus modus;
    unsigned vlaggen;
    // Only Backup and Terugzetten show a report row, so only those modes check Verslag after
    // reading back.
    bool verslag;
    QStringList waarden;
};

TEST(AdminOpties, FlagsToRowsAndBack) {
    // The two Backup cases and the two Terugzetten cases are complementary: every row flips
    // between them. This fixes, for each row, whether Ja means a set flag or a cleared one; the
    // first Backup row reads Ja while NonTransportable is clear.
    const std::vector<TRijGeval> gevallen{
        {TOptieModus::Backup, 0, true, {"Ja", "Nee", "Ja", "Ja", "Ja", "Nee", "Naar scherm"}},
        {TOptieModus::Backup,
         Bits(B::NonTransportable | B::MetadataOnly | B::NoGarbageCollection | B::IgnoreLimbo |
              B::IgnoreChecksums | B::ConvertExtTables),
         false,
         {"Nee", "Ja", "Nee", "Nee", "Nee", "Ja", "Geen"}},
        {TOptieModus::Terugzetten,
         Bits(R::OneRelationAtATime | R::CreateNewDB),
         true,
         {"8192", "Ja", "Ja", "Ja", "Nee", "Ja", "Nee", "Naar scherm"}},
        {TOptieModus::Terugzetten,
         Bits(R::Replace | R::NoShadow | R::DeactivateIndexes | R::NoValidityCheck |
              R::UseAllSpace),
         false,
         {"8192", "Nee", "Nee", "Nee", "Ja", "Nee", "Ja", "Geen"}},
        {TOptieModus::Validering, Bits(V::ValidateFull | V::CheckDB), true, {"Ja", "Nee", "Ja"}},
        {TOptieModus::Reparatie, Bits(V::IgnoreChecksum), true, {"Nee", "Ja"}},
    };
    for (const TRijGeval& g : gevallen) {
        // Page size 8192 matches the first Terugzetten text. Reading back starts from an empty
        // TOptieWaarden, so every resulting flag must come from the texts.
        const TOptieWaarden waarden{g.vlaggen, g.verslag, 8192};
        EXPECT_EQ(Waarden(OptieRijen(g.modus, waarden)), g.waarden) << int(g.modus);
        const TOptieWaarden terug = LeesOptieRijen(g.modus, g.waarden, TOptieWaarden{});
        EXPECT_EQ(terug.Vlaggen, g.vlaggen) << int(g.modus);
        if (g.modus == TOptieModus::Backup || g.modus == TOptieModus::Terugzetten) {
            EXPECT_EQ(terug.Verslag, g.verslag) << int(g.modus);
        }
    }
}

TEST(AdminOpties, RowNamesAndOffers) {
    // Default values; only the row names and offered choices matter here.
    const auto terug = OptieRijen(TOptieModus::Terugzetten, {});
    ASSERT_EQ(terug.size(), 8U);
    EXPECT_EQ(terug[0].Naam, QStringLiteral(" Paginagrootte (Bytes)"));
    // Only the page sizes this server accepts for a new file.
    EXPECT_EQ(terug[0].Keuzes, (QStringList{"4096", "8192", "16384"}));
    // These two report texts are the ones the round-trip table uses for the two Verslag states.
    EXPECT_EQ(terug[7].Keuzes, (QStringList{"Geen", "Naar scherm"}));
    EXPECT_EQ(OptieRijen(TOptieModus::Backup, {})[0].Naam,
              QStringLiteral(" Transporteerbaar formaat"));
    EXPECT_EQ(OptieRijen(TOptieModus::Reparatie, {}).size(), 2U);
    EXPECT_EQ(OptieRijen(TOptieModus::Validering, {}).size(), 3U);
}

TEST(AdminOpties, TypedValuesAreTakenLiterally) {
    // Any text but the one that sets an option clears it; a set option stays untouched by
    // a mode that shows no row for it.
    const TOptieWaarden huidig{Bits(B::MetadataOnly | B::OldMetadataDesc), true, 8192};
    // Only the exact setting texts set a flag, giving IgnoreLimbo and ConvertExtTables; lower-case
    // or upper-case variants and x clear their rows. MetadataOnly from huidig is cleared, while
    // OldMetadataDesc has no Backup row and survives. The unoffered Naar bestand leaves Verslag
    // true.
    const TOptieWaarden uit = LeesOptieRijen(
        TOptieModus::Backup, {"ja", "JA", "nee", "Nee", "x", "Ja", "Naar bestand"}, huidig);
    EXPECT_EQ(uit.Vlaggen, Bits(B::IgnoreLimbo | B::ConvertExtTables | B::OldMetadataDesc));
    EXPECT_TRUE(uit.Verslag);

    // A page size this server does not take keeps the current one.
    const TOptieWaarden pagina = LeesOptieRijen(
        TOptieModus::Terugzetten, {"1024", "x", "Nee", "Ja", "Nee", "Ja", "Nee", "Geen"},
        TOptieWaarden{0, true, 4096});
    EXPECT_EQ(pagina.Paginagrootte, 4096);
    EXPECT_EQ(pagina.Vlaggen, Bits(fb::RestoreOptions(R::CreateNewDB)));
    EXPECT_FALSE(pagina.Verslag);
    // A list shorter than the rows is accepted; 16384 is taken because it is offered.
    EXPECT_EQ(LeesOptieRijen(TOptieModus::Terugzetten, {"16384"}, {}).Paginagrootte, 16384);
}

TEST(AdminOpties, RepairTakesOverTheValidationChoice) {
    fb::RepairOptions validatie;
    fb::RepairOptions reparatie;
    // Each output keeps the choice and adds its own action flag, ValidateDB or MendDB.
    NaValideringsopties(V::ValidateFull | V::IgnoreChecksum, validatie, reparatie);
    EXPECT_EQ(validatie, V::ValidateFull | V::IgnoreChecksum | V::ValidateDB);
    EXPECT_EQ(reparatie, V::ValidateFull | V::IgnoreChecksum | V::MendDB);
    // Read-only validation is for the validation only.
    NaValideringsopties(fb::RepairOptions(V::CheckDB), validatie, reparatie);
    EXPECT_EQ(validatie, V::CheckDB | V::ValidateDB);
    // Both outputs are replaced rather than merged with their earlier flags. CheckDB reaches only
    // the validation set, leaving repair with MendDB alone.
    EXPECT_EQ(reparatie, fb::RepairOptions(V::MendDB));
    EXPECT_EQ(NaReparatieopties(fb::RepairOptions(V::ValidateFull)), V::ValidateFull | V::MendDB);
}

TEST(AdminTool, DefaultBackupName) {
    const QDateTime moment(QDate(2010, 12, 6), QTime(14, 30, 55));
    // The extension is replaced by a stamp of day, month, two-digit year, hours, minutes and
    // seconds, followed by .gbk. Either kind of path separator is kept.
    EXPECT_EQ(StandaardBackupnaam(QStringLiteral("C:\\Data\\KV.KDB"), moment),
              QStringLiteral("C:\\Data\\KV_061210_143055.gbk"));
    EXPECT_EQ(StandaardBackupnaam(QStringLiteral("/data/kv.kdb"), moment),
              QStringLiteral("/data/kv_061210_143055.gbk"));
    // Without an extension only the stamp remains, directory included in what is dropped. A dot in
    // a directory name, as in /data.d, is not taken as an extension.
    EXPECT_EQ(StandaardBackupnaam(QStringLiteral("C:\\Data\\KV"), moment),
              QStringLiteral("_061210_143055.gbk"));
    EXPECT_EQ(StandaardBackupnaam(QStringLiteral("/data.d/kv"), moment),
              QStringLiteral("_061210_143055.gbk"));
}

TEST(AdminTool, StatisticsChoice) {
    EXPECT_EQ(KengetalOptie(QStringLiteral("Header-pagina")), fb::StatisticsOption::HeaderPages);
    EXPECT_EQ(KengetalOptie(QStringLiteral("Systeemrelaties")),
              fb::StatisticsOption::SystemRelations);
    // Both the all-options text and unknown text map to None.
    EXPECT_EQ(KengetalOptie(QStringLiteral("Alle opties")), fb::StatisticsOption::None);
    EXPECT_EQ(KengetalOptie(QStringLiteral("iets anders")), fb::StatisticsOption::None);
}

TEST(AdminTool, ServerPropertiesMatchTheExactFile) {
    fb::ServerProperties p;
    p.rootDirectory = QStringLiteral("/usr/lib/firebird/3.0/");
    p.securityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
    p.attachments = 2;
    p.databases = 2;
    p.databaseNames = {QStringLiteral("/data/kv.kdb.old"), QStringLiteral("/data/kv.kdb")};
    p.serverVersion = QStringLiteral("LI-V3.0.11");
    p.implementation = QStringLiteral("Firebird/Linux/AMD/Intel/x64");
    p.serviceVersion = 2;
    QString bestand = QStringLiteral("/data/kv.kdb");
    // Each property becomes a label = value line. Database names follow their count, indented by
    // two spaces, and the list ends with an empty line.
    const QStringList regels = ServerEigenschappen(p, bestand);
    EXPECT_EQ(bestand, QStringLiteral("/data/kv.kdb")); // not the longer name that holds it
    EXPECT_EQ(regels, (QStringList{
                          "Locaal adres Interbase = /usr/lib/firebird/3.0/",
                          "Security Database met login-gegevens = "
                          "/var/lib/firebird/3.0/system/security3.fdb",
                          "Totaal aantal actieve verbindingen = 2",
                          "Totaal aantal actieve databases = 2",
                          "  /data/kv.kdb.old",
                          "  /data/kv.kdb",
                          "Server Versie = LI-V3.0.11",
                          "Server Implementatie = Firebird/Linux/AMD/Intel/x64",
                          "Service Versie = 2",
                          "",
                      }));
}

} // namespace
