#include "BdeAliases.h"

#include "system/IniFile.h"

namespace paradox {
namespace {

const QString kSection = QStringLiteral("BDE");

} // namespace

BdeAliases::BdeAliases(const QString& settingsFile)
    : settingsFile_(settingsFile) {}

bool BdeAliases::hasAlias(const QString& alias) const {
    return sys::IniFile(settingsFile_).hasKey(kSection, alias);
}

std::optional<QString> BdeAliases::path(const QString& alias) const {
    const sys::IniFile ini(settingsFile_);
    if (!ini.hasKey(kSection, alias)) {
        return std::nullopt;
    }
    return ini.readString(kSection, alias, QString());
}

} // namespace paradox
