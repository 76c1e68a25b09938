/*
 * Parses and formats numbers and rounds doubles to whole values. TekstNaarInt rests on
 * LeesGeheelGetal and TekstNaarFloat on LeesKommagetal; UrenNaarMinuten goes through HeleMinuten.
 */
#include "core/basis/Algemenefuncties.h"

#include "system/ConvertError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

std::optional<std::int32_t> LeesGeheelGetal(QStringView tekst) {
    qsizetype i = 0;
    // Only spaces are skipped, and only in front; any other character, trailing blanks too, makes
    // the text invalid.
    while (i < tekst.size() && tekst[i] == u' ') {
        ++i;
    }
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'+' || tekst[i] == u'-')) {
        negatief = tekst[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is no number.
    if (i == tekst.size()) {
        return std::nullopt;
    }
    std::int64_t waarde = 0;
    for (; i < tekst.size(); ++i) {
        const char16_t c = tekst[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        waarde = waarde * 10 + (c - u'0');
        // The limit is one above the int32 maximum so "-2147483648" still parses; stopping here
        // also keeps the int64 from overflowing on long digit runs.
        if (waarde > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    if (negatief) {
        waarde = -waarde;
    }
    // Catches "+2147483648", which passed the limit above but is positive.
    if (waarde > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(waarde);
}

QString FloatTekst(int breedte, int decimalen, double waarde) {
    return QString::number(waarde, 'f', decimalen).rightJustified(breedte, u' ');
}

std::int32_t TekstNaarInt(const QString& tekst) {
    // Trimming first lets trailing blanks pass, which LeesGeheelGetal alone would reject.
    const QString getrimd = tekst.trimmed();
    if (getrimd.isEmpty()) {
        return 0;
    }
    const auto waarde = LeesGeheelGetal(getrimd);
    if (!waarde) {
        throw sys::ConvertError(QStringLiteral("'%1' is geen geldig geheel getal.").arg(tekst));
    }
    return *waarde;
}

std::optional<double> LeesKommagetal(const QString& tekst) {
    static const QRegularExpression getal(
        QStringLiteral(R"(^[+-]?(\d+(,\d*)?|,\d+)([eE][+-]?\d+)?$)"));
    QString getrimd = tekst.trimmed();
    if (!getal.match(getrimd).hasMatch()) {
        return std::nullopt;
    }
    getrimd.replace(u',', u'.');
    bool ok = false;
    const double waarde = getrimd.toDouble(&ok);
    // A text such as "1e999" matches the pattern but overflows to infinity and is rejected.
    if (!ok || !std::isfinite(waarde)) {
        return std::nullopt;
    }
    return waarde;
}

double TekstNaarFloat(const QString& tekst) {
    return LeesKommagetal(tekst).value_or(0.0);
}

bool GelijkGeheugen(const void* a, const void* b, std::size_t lengte) {
    // For zero bytes memcmp is not called, so the pointers may then be null.
    return lengte == 0 || std::memcmp(a, b, lengte) == 0;
}

std::int64_t RondAf(double waarde) {
    // nearbyint rounds in the current rounding mode, by default to nearest with halves to even.
    return static_cast<std::int64_t>(std::nearbyint(waarde));
}

std::int32_t Trunc(double waarde) {
    return static_cast<std::int32_t>(std::trunc(waarde));
}

std::int32_t HeleMinuten(double minuten) {
    constexpr double kMarge = 1e-7;
    if (std::isnan(minuten)) {
        return 0;
    }
    // 8.2 * 60 evaluates to 491.99999999999994; with the guard it truncates to 492, while 491.5
    // still gives 491. Negative values get the guard downwards.
    const double heel = std::trunc(minuten + (minuten < 0 ? -kMarge : kMarge));
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // NaN was handled above, so clamp gets a number and the cast stays in range.
    return static_cast<std::int32_t>(std::clamp(heel, kMin, kMax));
}

std::int32_t UrenNaarMinuten(double uren) {
    return HeleMinuten(uren * 60.0);
}
