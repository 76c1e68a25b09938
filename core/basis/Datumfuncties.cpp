/*
 * Converts dates held as serials, where 1 January 1970 is 25569, to and from year, month and day,
 * the zero-based day number in a year, ddmm integers (day * 100 + month) and texts. Times are the
 * fraction of a day, turned into minutes and "hh:mm" texts. DatumVanJMD and the day-number
 * functions throw ConvertError for invalid input; the ddmm functions do not check.
 */
#include "core/basis/Datumfuncties.h"

#include "core/basis/Algemenefuncties.h"
#include "system/ConvertError.h"

#include <array>
#include <cmath>

namespace {

// Index 0 is unused so a month indexes directly; February has 28, and DagenInMaand adds the leap
// day.
constexpr std::array<int, 13> kMaandLengte = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Serial of 1 January 1970: the civil-date arithmetic below counts from there.
constexpr int kSerial1970 = 25569;

int DagenSinds1970(int jaar, int maand, int dag) {
    // Counts years from March so the leap day falls last in the year: 1 January 1970 gives jaar
    // 1969, era 4, jaarInEra 369, dagInJaar 306, dagInEra 135080, and 4 * 146097 + 135080 - 719468
    // = 0.
    jaar -= maand <= 2 ? 1 : 0;
    // Rounds the era down for negative years as well.
    const int era = (jaar >= 0 ? jaar : jaar - 399) / 400;
    const int jaarInEra = jaar - era * 400;
    const int dagInJaar = (153 * (maand + (maand > 2 ? -3 : 9)) + 2) / 5 + dag - 1;
    const int dagInEra = jaarInEra * 365 + jaarInEra / 4 - jaarInEra / 100 + dagInJaar;
    return era * 146097 + dagInEra - 719468;
}

void CheckJaar(int jaar) {
    if (jaar < 1 || jaar > 9999) {
        throw sys::ConvertError(
            QStringLiteral("Ongeldig jaar %1: een datum ligt tussen het jaar 1 en 9999.")
                .arg(jaar));
    }
}

void CheckDagnummer(int jaar, int dagnummer) {
    CheckJaar(jaar);
    // The day number is zero-based; the message shows it one-based.
    if (dagnummer < 0 || dagnummer >= DagenInJaar(jaar)) {
        throw sys::ConvertError(
            QStringLiteral("Dag %1 ligt niet in het jaar %2.").arg(dagnummer + 1).arg(jaar));
    }
}

QString TweeCijfers(int waarde) {
    return QString::number(waarde).rightJustified(2, u'0');
}

} // namespace

bool IsSchrikkeljaar(int jaar) {
    return jaar % 4 == 0 && (jaar % 100 != 0 || jaar % 400 == 0);
}

int DagenInMaand(int jaar, int maand) {
    // Month 0 passes and gives 0 from the unused first entry, so it is never valid.
    if (maand < 0 || maand > 12) {
        return 0;
    }
    return kMaandLengte[maand] + (maand == 2 && IsSchrikkeljaar(jaar) ? 1 : 0);
}

int DagenInJaar(int jaar) {
    return IsSchrikkeljaar(jaar) ? 366 : 365;
}

bool IsGeldigeDDMM(int jaar, int ddmm) {
    const int maand = ddmm % 100;
    // 2902 is valid only in a leap year; a ddmm with month 0 fails because that month has 0 days.
    return ddmm >= 101 && maand <= 12 && ddmm / 100 <= DagenInMaand(jaar, maand);
}

bool IsGeldigeDatum(int jaar, int maand, int dag) {
    return dag >= 1 && maand >= 1 && maand <= 12 && dag <= DagenInMaand(jaar, maand);
}

int DagnummerVanDagMaand(int jaar, int maand, int dag) {
    int dagnummer = dag - 1;
    // Nothing is checked here: months past 12 count as 12, and a day past the month's end simply
    // runs on.
    for (int m = 1; m < maand && m <= 12; ++m) {
        dagnummer += kMaandLengte[m];
    }
    if (maand >= 3 && IsSchrikkeljaar(jaar)) {
        ++dagnummer;
    }
    return dagnummer;
}

int DagnummerVanDDMM(int jaar, int ddmm) {
    return DagnummerVanDagMaand(jaar, ddmm % 100, ddmm / 100);
}

double DatumVanDDMM(int jaar, int ddmm) {
    // Only the year is checked, so an invalid ddmm gives a date in another month or year.
    return DatumVanJMD(jaar, 1, 1) + DagnummerVanDDMM(jaar, ddmm);
}

double DatumVanDagnummer(int jaar, int dagnummer) {
    CheckDagnummer(jaar, dagnummer);
    return DatumVanJMD(jaar, 1, 1) + dagnummer;
}

int DDMMVanDagnummer(int jaar, int dagnummer) {
    CheckDagnummer(jaar, dagnummer);
    int maand = 1;
    int dag = dagnummer + 1;
    // The loop ends within December because CheckDagnummer bounded the day number.
    while (dag > DagenInMaand(jaar, maand)) {
        dag -= DagenInMaand(jaar, maand);
        ++maand;
    }
    return dag * 100 + maand;
}

double DatumVanJMD(int jaar, int maand, int dag) {
    CheckJaar(jaar);
    if (!IsGeldigeDatum(jaar, maand, dag)) {
        throw sys::ConvertError(
            QStringLiteral("Ongeldige datum: %1-%2-%3.").arg(dag).arg(maand).arg(jaar));
    }
    return DagenSinds1970(jaar, maand, dag) + kSerial1970;
}

void JMDVanDatum(double datum, int& jaar, int& maand, int& dag) {
    // The inverse of DagenSinds1970; trunc drops the time part before the conversion.
    const int z = static_cast<int>(std::trunc(datum)) - kSerial1970 + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dagInEra = z - era * 146097;
    const int jaarInEra = (dagInEra - dagInEra / 1460 + dagInEra / 36524 - dagInEra / 146096) / 365;
    const int dagInJaar = dagInEra - (365 * jaarInEra + jaarInEra / 4 - jaarInEra / 100);
    const int mp = (5 * dagInJaar + 2) / 153;
    dag = dagInJaar - (153 * mp + 2) / 5 + 1;
    maand = mp < 10 ? mp + 3 : mp - 9;
    // In the March-based year, January and February belong to the next civil year.
    jaar = jaarInEra + era * 400 + (maand <= 2 ? 1 : 0);
}

int JaarVanDatum(double datum) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(datum, jaar, maand, dag);
    return jaar;
}

int DagVanDeWeek(double datum) {
    // Serial 2 (1 January 1900) was a Monday.
    const int dag = static_cast<int>(std::trunc(datum));
    // Weekday 1 is Monday and 7 is Sunday; serial 1 gives ((-1 % 7) + 7) % 7 + 1 = 7. The double
    // modulo keeps days before serial 2 in range.
    return ((dag - 2) % 7 + 7) % 7 + 1;
}

bool IsZaterdagOfZondag(double datum) {
    return DagVanDeWeek(datum) >= 6;
}

void Dagnaam(int weekdag, QString& tekst) {
    static const std::array<QStringView, 7> namen = {
        u"Maandag", u"Dinsdag", u"Woensdag", u"Donderdag", u"Vrijdag", u"Zaterdag", u"Zondag"};
    if (weekdag >= 1 && weekdag <= 7) {
        // An out-of-range weekday leaves `tekst` unchanged, so LangeDagnaam gives an empty text.
        tekst = namen[weekdag - 1].toString();
    }
}

QString LangeDagnaam(int weekdag) {
    QString naam;
    Dagnaam(weekdag, naam);
    return naam.toLower();
}

QString LangeMaandnaam(int maand) {
    static const std::array<QStringView, 12> namen = {
        u"januari", u"februari", u"maart",     u"april",   u"mei",      u"juni",
        u"juli",    u"augustus", u"september", u"oktober", u"november", u"december"};
    return maand >= 1 && maand <= 12 ? namen[maand - 1].toString() : QString();
}

QString KorteDatumTekst(double datum) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(datum, jaar, maand, dag);
    return TweeCijfers(dag) + u'-' + TweeCijfers(maand) + u'-' +
           QString::number(jaar).rightJustified(4, u'0');
}

QString UurMinTekst(int uurMin) {
    // 730 becomes "0730" and then "07:30".
    QString tekst = QString::number(uurMin).rightJustified(4, u'0');
    tekst.insert(tekst.size() - 2, u':');
    return tekst;
}

int UurMinUitTekst(const QString& tekst) {
    QString cijfers = tekst;
    const auto dubbelepunt = cijfers.indexOf(u':');
    if (dubbelepunt >= 0) {
        cijfers.remove(dubbelepunt, 1);
    }
    // "07:30" gives 730; only the first colon is removed, and a text that is no number gives 0.
    return LeesGeheelGetal(cijfers).value_or(0);
}

QString MinutenTekst(int minuten) {
    const auto deel = [](int waarde) {
        QString tekst = QString::number(waarde);
        return tekst.size() == 1 ? u'0' + tekst : tekst;
    };
    // Hours get at least two digits and at most four characters: 125 minutes gives "02:05".
    return deel(minuten / 60).left(4) + u':' + deel(minuten % 60);
}

std::int32_t TijdInMinuten(double tijd) {
    // 1440 minutes per day, rounded halves to even.
    return static_cast<std::int32_t>(RondAf(tijd * 1440.0));
}

QString TijdTekst(double tijd) {
    double heel = 0.0;
    const double deel = std::fabs(std::modf(tijd, &heel));
    // The modulo turns a time rounding up to 1440 minutes into "00:00"; fabs makes a negative time
    // show its distance from midnight.
    return MinutenTekst(TijdInMinuten(deel) % 1440);
}

QString RoostertijdTekst(double tijd) {
    // Whole days are dropped and a negative time wraps into the day: -0.25 is -360 minutes, shown
    // as "18:00".
    std::int32_t minuten = TijdInMinuten(tijd) % 1440;
    if (minuten < 0) {
        minuten += 1440;
    }
    return MinutenTekst(minuten);
}

int MinutenNaarUurMin(int minuten) {
    // 125 minutes gives 205, read as 2:05.
    return (minuten / 60) * 100 + minuten % 60;
}

int UurMinNaarMinuten(int uurMin) {
    // 205 gives 125 minutes; a minute part above 59 is counted as is.
    return (uurMin / 100) * 60 + uurMin % 100;
}
