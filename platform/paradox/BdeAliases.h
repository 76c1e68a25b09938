#pragma once

#include <QString>

#include <optional>

namespace paradox {

// The aliases of the older edition's database engine. That engine kept a machine-wide list
// of named folders; here the list is the section "BDE" of a settings file, one key per alias
// with the folder of its tables (the alias's "PATH") as the value:
//
//   [BDE]
//   ZMWIN=/home/gebruiker/kervamo-oud
//
// Alias names are found without regard to case. A missing file has no aliases.
class BdeAliases {
public:
    explicit BdeAliases(const QString& settingsFile);

    bool hasAlias(const QString& alias) const;
    // The alias's "PATH"; no value when there is no such alias.
    std::optional<QString> path(const QString& alias) const;

private:
    QString settingsFile_;
};

} // namespace paradox
