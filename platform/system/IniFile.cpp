#include "IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace sys {
namespace {

// Files written on Windows are in its Western code page, files written here
// in UTF-8; a byte sequence that is not valid UTF-8 is taken as the former.
QString decode(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder western("windows-1252");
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
        return;
    }
    exists_ = true;
    const QString text = decode(file.readAll());
    QString section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toString();
            section = section.toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        entries_.push_back({section, line.left(equals).trimmed().toString().toLower(),
                            line.mid(equals + 1).trimmed().toString()});
    }
}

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
    return e != nullptr ? e->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const Entry* e = find(section, key);
    if (e == nullptr) {
        return defaultValue;
    }
    bool ok = false;
    const int value = e->value.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

} // namespace sys
