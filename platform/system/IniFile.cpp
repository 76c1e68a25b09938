/*
 * Reads a settings file once, in the constructor, into a flat list of entries and answers every
 * later lookup from that list. The bytes are decoded first: UTF-16 with or without a byte order
 * mark, then UTF-8, else the Western code page. A file that is too large or cannot be decoded
 * yields no entries and a Dutch problem text. Sections and keys are stored lower-cased and lookups
 * lower-case their arguments, so [Main] Key matches [main] key. A value longer than
 * kMaxValueLength is kept as a refused entry: the key exists, reads give the default, and
 * refusal() explains why.
 */
#include "IniFile.h"

#include "MessageText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace sys {
namespace {

// UTF-16 written without a byte order mark: plain text then has a zero byte beside every
// Latin character, on the odd places (little-endian) or the even ones (big-endian).
std::optional<QStringDecoder::Encoding> utf16WithoutMark(const QByteArray& data) {
    // Counts zero bytes by the parity of their position. Example: a=1 in UTF-16LE is 61 00 3D 00
    // 31 00, with zeros only at odd places, so little-endian.
    qsizetype even = 0;
    qsizetype odd = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\0') {
            ++(i % 2 == 0 ? even : odd);
        }
    }
    if (even + odd == 0) {
        return std::nullopt;
    }
    if (data.size() % 2 == 0 && even == 0) {
        return QStringDecoder::Utf16LE;
    }
    if (data.size() % 2 == 0 && odd == 0) {
        return QStringDecoder::Utf16BE;
    }
    // Zeros at both parities, or an odd length, fit neither form; decode then rejects the data for
    // holding zero bytes.
    return std::nullopt;
}

bool hasZeroBytes(const QByteArray& data) {
    return data.contains('\0');
}

// Files written on Windows are in its Western code page or in UTF-16, files written here in
// UTF-8; a byte sequence that is not valid UTF-8 is taken as the Western code page. No value
// for a file that is no text in any of these.
std::optional<QString> decode(const QByteArray& bytes) {
    // FF FE marks little-endian and FE FF big-endian; the two mark bytes are dropped before
    // decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        QString text = utf16.decode(bytes.mid(2));
        if (utf16.hasError()) {
            return std::nullopt;
        }
        return text;
    }
    if (const auto utf16 = utf16WithoutMark(bytes)) {
        QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            return std::nullopt;
        }
        return text;
    }
    // Zero bytes that fit no UTF-16 form mean binary data, not text.
    if (hasZeroBytes(bytes)) {
        return std::nullopt;
    }
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // Valid UTF-8, pure ASCII included, is taken as such; only invalid sequences fall through to
    // the Western code page.
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder western("windows-1252");
    // A Qt build without that codec gives an invalid decoder, and Latin-1 then reads every byte.
    if (western.isValid()) {
        return western.decode(data);
    }
    return QString::fromLatin1(data);
}

} // namespace

IniFile::IniFile(const QString& fileName)
    : fileName_(fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened, a missing one included, leaves exists_ false, no entries
        // and no problem text.
        return;
    }
    exists_ = true;
    if (file.size() > kMaxFileSize) {
        problem_ = QStringLiteral("%1 is groter dan %2 MB en dus geen instellingenbestand; de "
                                  "instellingen erin worden niet gebruikt.")
                       .arg(quotedText(QFileInfo(fileName).fileName()),
                            QString::number(kMaxFileSize / (1024 * 1024)));
        return;
    }
    const std::optional<QString> decoded = decode(file.readAll());
    if (!decoded) {
        problem_ = QStringLiteral("%1 is geen leesbaar tekstbestand (UTF-8, Windows-tekens of "
                                  "UTF-16); de instellingen erin worden niet gebruikt.")
                       .arg(quotedText(QFileInfo(fileName).fileName()));
        return;
    }
    const QString& text = *decoded;
    QString section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming also drops a '\r' left by Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // "[Main]" gives main, and a header without ']' takes the rest of the line. Lines
            // before any header belong to the empty section.
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            section = section.toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines whose key would be empty, such as =x. Only the first
        // '=' splits, so a=b=c gives key a and value b=c.
        if (equals <= 0) {
            continue;
        }
        const QStringView key = line.left(equals).trimmed();
        if (key.size() > kMaxValueLength) {
            continue; // no key of any program is that long
        }
        const QStringView value = line.mid(equals + 1).trimmed();
        Entry entry{section, key.toString().toLower(), QString(), value.size() > kMaxValueLength};
        if (!entry.refused) {
            entry.value = value.toString();
        }
        entries_.push_back(std::move(entry));
    }
}

// When a key is written twice in a section, the first occurrence wins.
const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const {
    const QString s = section.toLower();
    const QString k = key.toLower();
    for (const auto& e : entries_) {
        if (e.section == s && e.key == k) {
            return &e;
        }
    }
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return find(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const Entry* e = find(section, key);
    // A refused entry reads as absent here, though hasKey still reports it.
    return e != nullptr && !e->refused ? e->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const Entry* e = find(section, key);
    if (e == nullptr || e->refused) {
        return defaultValue;
    }
    bool ok = false;
    const int value = e->value.toInt(&ok, 10);
    // A value that is not a whole decimal number within int's range gives the default.
    return ok ? value : defaultValue;
}

QString IniFile::refusal(const QString& section, const QString& key) const {
    const Entry* e = find(section, key);
    if (e == nullptr || !e->refused) {
        return {};
    }
    // Empty for an absent or accepted entry; the message names the section and key as the caller
    // wrote them, not lower-cased.
    return QStringLiteral("De waarde van %1 in [%2] van %3 is langer dan %4 tekens en wordt "
                          "niet gebruikt.")
        .arg(key, section, quotedText(QFileInfo(fileName_).fileName()),
             QString::number(kMaxValueLength));
}

} // namespace sys
