/*
 * Builds the older edition's test data in memory as tables of Paradox field layouts, key-field
 * counts and rows of fb::Value, and writes them as .db files with paradox::Writer.
 * LegeOudeGegevens gives the nine layouts without rows; VoorbeeldOudeGegevens and
 * GroteOudeGegevens start from it and fill in rows, so each row must match its table's layout
 * value for value. Datum, Tijd and Tijdstempel make date, time and timestamp values from day
 * serials and fractions of a day.
 */
#include "OudeEditie.h"

#include "fb/DateTimeSerial.h"
#include "paradox/ParadoxWriter.h"

#include <QDir>

namespace testutils {
namespace {

using paradox::Field;
using paradox::FieldType;
using Rij = std::vector<fb::Value>;

// Field helpers: Alpha gives a text field of lengte characters, Soort a field of the given type
// with length 0.
Field Alpha(const QString& naam, int lengte) {
    return {naam, FieldType::Alpha, lengte, 0};
}
Field Soort(const QString& naam, FieldType type) {
    return {naam, type, 0, 0};
}

// A default Value, used throughout as a blank field.
const fb::Value kLeeg;

// The 74 fields of the older edition's CAO.db: the columns of CAO before WET_VERLOF.
std::vector<Field> CaoVelden() {
    // Index map, matched by CaoRij: 0 to 3 number, name and dates; 4 to 7 hours; 8
    // Werkperiodeafronden; 9 to 20 and 21 to 32 the age bands' from and to; 33 to 44
    // VerhogingUren; 45 to 60 the rounding rules; 61 to 63 three single fields; 64 to 68
    // Ziekteverlof; 69 to 73 SoortZV.
    std::vector<Field> v{Soort("CAONummer", FieldType::Long), Alpha("CaoNaam", 50),
                         Soort("GeldigVan", FieldType::Date), Soort("GeldigTot", FieldType::Date)};
    for (const char* n : {"Fulltimeuren", "Fulltimedagen", "BasisurenAtv", "BasisurenVerlof"}) {
        v.push_back(Soort(QString::fromLatin1(n), FieldType::Number));
    }
    v.push_back(Soort("Werkperiodeafronden", FieldType::Short));
    for (const char* n : {"VerhogingLeeftijdVan", "VerhogingLeeftijdTot"}) {
        for (int i = 1; i <= 12; ++i) {
            v.push_back(Soort(QString::fromLatin1(n) + QString::number(i), FieldType::Short));
        }
    }
    for (int i = 1; i <= 12; ++i) {
        v.push_back(Soort("VerhogingUren" + QString::number(i), FieldType::Number));
    }
    // Four fields per rule and two rules per kind: VerlofAfronden fills 45 to 52, AtvAfronden 53
    // to 60.
    for (const char* n : {"VerlofAfronden", "AtvAfronden"}) {
        for (int i = 1; i <= 2; ++i) {
            const QString s = QString::fromLatin1(n);
            v.push_back(Soort(s + "Soort" + QString::number(i), FieldType::Short));
            v.push_back(Soort(s + "Op" + QString::number(i), FieldType::Number));
            v.push_back(Soort(s + "VanWt" + QString::number(i), FieldType::Number));
            v.push_back(Soort(s + "TotWt" + QString::number(i), FieldType::Number));
        }
    }
    v.push_back(Soort("WerkperiodeAfrondenAtv", FieldType::Short));
    v.push_back(Soort("LVGeldig", FieldType::Short));
    v.push_back(Soort("IndienstVoor", FieldType::Date));
    for (int i = 1; i <= 5; ++i) {
        v.push_back(Soort("Ziekteverlof" + QString::number(i), FieldType::Number));
    }
    for (int i = 1; i <= 5; ++i) {
        v.push_back(Soort("SoortZV" + QString::number(i), FieldType::Short));
    }
    return v;
}

// An arrangement with realistic values: two age bands, one leave rounding rule, one
// sickness deduction; the rest blank.
Rij CaoRij(int nummer, const fb::Value& naam, double fulltime) {
    // The 74 entries start as default Values, so each one not set below stays blank, IndienstVoor
    // at 63 among them.
    Rij r(74);
    r[0] = nummer;
    r[1] = naam;
    r[2] = Datum(2009, 1, 1);
    r[3] = Datum(2009, 12, 31);
    r[4] = fulltime;
    r[5] = 5.0;
    r[6] = 0.0;
    r[7] = 144.0;
    r[8] = 1;
    // Band 1 runs from age 45 to 50 with 8 extra hours and band 2 from 50 to 55 with 16: Van at 9
    // and 10, Tot at 21 and 22, Uren at 33 and 34.
    r[9] = 45; // VerhogingLeeftijdVan1
    r[10] = 50;
    r[21] = 50; // VerhogingLeeftijdTot1
    r[22] = 55;
    r[33] = 8.0; // VerhogingUren1
    r[34] = 16.0;
    r[45] = 1; // VerlofAfrondenSoort1
    // VerlofAfrondenOp1, VanWt1 and TotWt1 of the one rounding rule.
    r[46] = 0.5;
    r[47] = 0.0;
    r[48] = 40.0;
    r[61] = 0;   // WerkperiodeAfrondenAtv
    r[62] = 0;   // LVGeldig
    r[64] = 8.0; // Ziekteverlof1
    r[69] = 1;   // SoortZV1
    return r;
}

} // namespace

fb::Value Datum(int jaar, int maand, int dag) {
    // The date as a day serial from fb::dateToSerial.
    return fb::Value::date(fb::dateToSerial(QDate(jaar, maand, dag)));
}

fb::Value Tijd(int uur, int minuut) {
    // A fraction of a day: 8:30 is 510 minutes, so 510 / 1440 = 0.354...
    return fb::Value::time((uur * 60 + minuut) / 1440.0);
}

fb::Value Tijdstempel(int jaar, int maand, int dag, int uur, int minuut) {
    // The date's serial plus the fraction of the day, computed as in Tijd.
    return fb::Value::timestamp(fb::dateToSerial(QDate(jaar, maand, dag)) +
                                (uur * 60 + minuut) / 1440.0);
}

int OudeTabel::veld(const QString& veldnaam) const {
    // Case-insensitive with the first match winning, so of two names differing only in case the
    // later one is never found.
    for (std::size_t i = 0; i < velden.size(); ++i) {
        if (velden[i].name.compare(veldnaam, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void OudeTabel::verwijderVeld(const QString& veldnaam) {
    const int i = veld(veldnaam);
    if (i < 0) {
        return;
    }
    // Every row must hold at least i + 1 values, since the value at i is erased from each of them.
    velden.erase(velden.begin() + i);
    for (auto& rij : rijen) {
        rij.erase(rij.begin() + i);
    }
    // Removing a key field shrinks the key so the remaining key fields stay the leading ones; a
    // field after the key leaves the count alone.
    if (i < sleutelvelden) {
        --sleutelvelden;
    }
}

std::vector<OudeTabel*> OudeGegevens::tabellen() {
    // Pointers into this object, valid while it lives; the order is the order schrijf writes the
    // files in.
    return {&werknemers, &aanstellingen, &naw, &verlof, &ziek, &dag, &cao, &caolijst, &nummer};
}

void OudeGegevens::schrijf(const QString& map, int codetabel) {
    QDir().mkpath(map);
    for (OudeTabel* t : tabellen()) {
        // One writer per table, its file named after the table inside map, with the table's
        // layout, key count and code page.
        paradox::Writer w(QDir(map).filePath(t->naam), t->velden, t->sleutelvelden, codetabel);
        for (const auto& rij : t->rijen) {
            w.append(rij);
        }
    }
}

OudeGegevens LegeOudeGegevens() {
    OudeGegevens g;
    // After the file name come the layout, the number of leading key fields (Recordnummer alone
    // here) and the rows, empty.
    g.werknemers = {"Werkneme.db",
                    {Soort("Recordnummer", FieldType::Long), Alpha("Naam", 40),
                     Alpha("Voornaam", 20), Soort("Geboortedatum", FieldType::Date),
                     Alpha("Sofinummer", 20), Alpha("Geslacht", 1), Alpha("Afdeling", 40),
                     Alpha("Label", 20), Soort("Indiensttreding", FieldType::Date)},
                    1,
                    {}};
    // Keyed on employee number and start date, so one employee can hold several appointments.
    g.aanstellingen = {
        "aanstel.db",
        {Soort("Werknemernummer", FieldType::Long), Soort("Begin Datum", FieldType::Date),
         Soort("Einde datum", FieldType::Date), Alpha("Soort", 20),
         Soort("Contracturen", FieldType::Number), Soort("Flexuren", FieldType::Number),
         Soort("Roosterduur", FieldType::Number), Soort("TijdStempel", FieldType::Timestamp)},
        2,
        {}};
    g.naw = {"NAW.db",
             {Soort("Werknemernummer", FieldType::Long), Alpha("Voorletters", 10),
              Alpha("Titel", 10), Alpha("Adres", 40), Alpha("Postcode", 8), Alpha("Plaats", 30),
              Alpha("Telefoon", 20), Alpha("Email", 30)},
             1,
             {}};
    g.verlof = {
        "verlof.db",
        {Soort("Recordnummer", FieldType::Long), Soort("Jaar", FieldType::Short),
         Soort("Tegoed verlofuren", FieldType::Number), Soort("Verloftoeslag", FieldType::Number),
         Soort("Ziektedagen tot 1 jan", FieldType::Short),
         Soort("Uitbetaalde Atv", FieldType::Number), Soort("Uitbetaald verlof", FieldType::Number),
         Soort("Grondslag", FieldType::Short)},
        2,
        {}};
    g.ziek = {"ziek.db",
              {Soort("Recordnummer", FieldType::Long), Soort("Ziekmelding", FieldType::Date),
               Soort("Betermelding", FieldType::Date),
               Soort("Zwangerschapsmelding", FieldType::Date),
               Soort("Bevallingsmelding", FieldType::Date)},
              1,
              {}};
    // Keyed on the first three fields: employee, date and Tijdsoort.
    g.dag = {"DAG.db",
             {Soort("WERKNEMERNUMMER", FieldType::Long), Soort("Dag", FieldType::Date),
              Soort("Tijdsoort", FieldType::Short), Soort("Begintijd", FieldType::Time),
              Soort("Eindtijd", FieldType::Time), Soort("TijdStempel", FieldType::Timestamp)},
             3,
             {}};
    g.cao = {"CAO.db", CaoVelden(), 1, {}};
    g.caolijst = {
        "caolijst.db",
        {Soort("WerknemerRecordnummer", FieldType::Long), Soort("CAONummer", FieldType::Long)},
        2,
        {}};
    // No key fields at all.
    g.nummer = {"number.db",
                {Soort("Werknemernummer", FieldType::Long), Soort("CAOnummer", FieldType::Long),
                 Soort("Taaknummer", FieldType::Long), Soort("Offset", FieldType::Long)},
                0,
                {}};
    return g;
}

OudeGegevens VoorbeeldOudeGegevens() {
    OudeGegevens g = LegeOudeGegevens();
    // Written out of key order on purpose: the conversion reads them by Recordnummer.
    g.werknemers.rijen = {
        {3, "Bakker", "Jan", Datum(1958, 7, 4), "111222333", "M", "Techniek", kLeeg,
         Datum(1985, 9, 1)},
        {1, "Jansen", "Pieter", Datum(1965, 3, 12), "123456782", "M", "Administratie", "A",
         Datum(1990, 1, 1)},
        {2, "Vries", "Anneke", Datum(1972, 11, 30), "234567891", "V", "Verpleging", kLeeg,
         Datum(1998, 6, 1)},
        // The same person as record 1 by name, first name and birth date.
        {4, "Jansen", "Pieter", Datum(1965, 3, 12), "999999999", "M", "Magazijn", kLeeg, kLeeg},
        // No birth date: an incomplete natural key.
        {5, "Smit", "Eva", kLeeg, "345678912", "V", "Verpleging", "B", Datum(2003, 2, 1)},
        {6, QString::fromUtf8("Müller"), QString::fromUtf8("Zoë"), Datum(1980, 2, 29), kLeeg, "V",
         QString::fromUtf8("Keuken & Café"), kLeeg, kLeeg},
    };
    // Employee 1 has a closed and an open appointment, 2 a blank Flexuren and no timestamp; 3 and
    // 6 have none.
    g.aanstellingen.rijen = {
        {1, Datum(2000, 1, 1), Datum(2004, 12, 31), "Vast", 36.0, 0.0, 4.0,
         Tijdstempel(2004, 12, 1, 9, 15)},
        {1, Datum(2005, 1, 1), kLeeg, "Vast", 38.0, 2.0, 1.0, Tijdstempel(2005, 1, 3, 10, 0)},
        {2, Datum(1998, 6, 1), Datum(2008, 12, 31), "Tijdelijk", 24.5, kLeeg, 2.0, kLeeg},
        {4, Datum(2001, 1, 1), kLeeg, "Oproep", 0.0, 0.0, 1.0, Tijdstempel(2001, 1, 1, 8, 0)},
        {5, Datum(2003, 2, 1), kLeeg, "Vast", 32.0, 0.0, 2.0, Tijdstempel(2003, 2, 1, 8, 0)},
    };
    // Record 4 (Jansen again) has no address: one employee has one.
    g.naw.rijen = {
        {2, "A.", kLeeg, "Dorpsstraat 1", "1234 AB", "Ede", "0318-123456", kLeeg},
        {1, "P.J.", "ing.", "Kerkweg 12", "6711 AA", "Ede", kLeeg, "pjansen@example.nl"},
        {6, "Z.", kLeeg, QString::fromUtf8("Café 't Hoekje, Rue de l'Été 3"), kLeeg,
         QString::fromUtf8("Liège"), kLeeg, kLeeg},
    };
    // Employee 1 has two years, 2 a row blank apart from Grondslag; 3 and 6 have none.
    g.verlof.rijen = {
        {1, 2008, 12.5, 0.0, 0, 0.0, 0.0, 0},
        {1, 2009, 8.25, 4.0, 3, 1.5, 0.0, 1},
        {2, 2009, kLeeg, kLeeg, kLeeg, kLeeg, kLeeg, 2},
        {4, 2007, 99.0, 0.0, 0, 0.0, 0.0, 0},
        {5, 2009, 0.0, 0.0, 12, 0.0, 8.0, 0},
    };
    // Only 2 and 5 have rows; 5 has only the third and fourth dates.
    g.ziek.rijen = {
        {2, Datum(2009, 3, 2), kLeeg, kLeeg, kLeeg},
        {5, kLeeg, kLeeg, Datum(2009, 4, 1), Datum(2009, 8, 31)},
    };
    // Employee 1 has a type 1 and a type 512 row on 5 January, and its 6 January row comes last,
    // out of key order.
    g.dag.rijen = {
        {1, Datum(2009, 1, 5), 1, Tijd(8, 30), Tijd(17, 0), Tijdstempel(2009, 1, 5, 17, 5)},
        {1, Datum(2009, 1, 5), 512, Tijd(12, 0), Tijd(12, 30), Tijdstempel(2009, 1, 5, 17, 5)},
        {2, Datum(2009, 1, 5), 1, Tijd(9, 0), Tijd(13, 0), kLeeg},
        {4, Datum(2009, 1, 7), 1, Tijd(7, 0), Tijd(15, 0), kLeeg},
        {5, Datum(2009, 1, 6), 4, Tijd(8, 0), Tijd(12, 0), Tijdstempel(2009, 1, 6, 12, 1)},
        {1, Datum(2009, 1, 6), 1, Tijd(8, 30), Tijd(17, 0), Tijdstempel(2009, 1, 6, 17, 2)},
    };
    g.cao.rijen = {
        CaoRij(1, "CAO Zorg 2009", 36.0),
        CaoRij(2, "CAO Zorg 2009", 38.0), // the same name again
        CaoRij(3, kLeeg, 40.0),           // no name
        CaoRij(4, "Gemeenten", 36.0),
    };
    g.caolijst.rijen = {
        {1, 1},  {1, 2}, // both lead to "CAO Zorg 2009": assigned once
        {2, 4},  {2, 3}, // 3 has no name: passed over
        {5, 99},         // no such arrangement
        {6, 98},         // nor this one
        {4, 4},          // the duplicate employee: joins Jansen's
    };
    g.nummer.rijen = {{7, 5, 0, 100}};
    return g;
}

OudeGegevens GroteOudeGegevens(int werknemers, int jaar) {
    OudeGegevens g = LegeOudeGegevens();
    const QStringList achternamen{"Jansen", "de Vries", "Bakker", "Visser",   "Smit",
                                  "Meijer", "de Boer",  "Mulder", "de Groot", "Bos"};
    const QStringList voornamen{"Anna", "Pieter", "Sanne", "Jan", "Eva", "Kees", "Fleur", "Daan"};
    // Two arrangements; employees alternate between them through caolijst.
    g.cao.rijen = {CaoRij(1, "CAO Zorg", 36.0), CaoRij(2, "CAO Gemeenten", 38.0)};
    const QDate eerste(jaar, 1, 1);
    const QDate laatste(jaar, 12, 31);
    for (int w = 1; w <= werknemers; ++w) {
        // The number suffix makes every surname unique, while w % size cycles the names.
        const QString naam = achternamen[w % achternamen.size()] + QString::number(w);
        // Birth dates vary with w, and day 1 + w % 28 is valid in every month: w = 13 gives
        // 1963-02-14. Odd w are M, multiples of 3 are in Keuken.
        g.werknemers.rijen.push_back({w, naam, voornamen[w % voornamen.size()],
                                      Datum(1950 + w % 45, 1 + w % 12, 1 + w % 28),
                                      QString::number(100000000 + w), w % 2 ? "M" : "V",
                                      w % 3 ? "Zorg" : "Keuken", kLeeg, Datum(2000, 1, 1)});
        g.aanstellingen.rijen.push_back(
            {w, Datum(2000, 1, 1), kLeeg, "Vast", 36.0, 0.0, 1.0, Tijdstempel(2000, 1, 1, 9, 0)});
        g.naw.rijen.push_back({w, "A.", kLeeg, QString("Dorpsstraat " + QString::number(w)),
                               "1234 AB", "Ede", kLeeg, kLeeg});
        g.verlof.rijen.push_back({w, jaar, 8.0, 0.0, 0, 0.0, 0.0, 0});
        g.ziek.rijen.push_back({w, kLeeg, kLeeg, kLeeg, kLeeg});
        // Odd w get arrangement 2, even w arrangement 1.
        g.caolijst.rijen.push_back({w, 1 + w % 2});
        // Two rows for each weekday of the year: 2009, with 261 weekdays, gives 522 day rows per
        // employee.
        for (QDate d = eerste; d <= laatste; d = d.addDays(1)) {
            // dayOfWeek 6 and 7 are Saturday and Sunday.
            if (d.dayOfWeek() >= 6) {
                continue;
            }
            // One 17:00 timestamp shared by both rows of the day.
            const fb::Value stempel = Tijdstempel(jaar, d.month(), d.day(), 17, 0);
            const fb::Value dag = fb::Value::date(fb::dateToSerial(d));
            g.dag.rijen.push_back({w, dag, 1, Tijd(8, 30), Tijd(17, 0), stempel});
            g.dag.rijen.push_back({w, dag, 512, Tijd(12, 0), Tijd(12, 30), stempel});
        }
    }
    // Its first value is the number of employees, its second the number of arrangements.
    g.nummer.rijen = {{werknemers, 2, 0, 0}};
    return g;
}

} // namespace testutils
