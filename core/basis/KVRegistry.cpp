/*
 * Thin wrappers over sys::UserSettings for the current user's named text settings.
 */
#include "core/basis/KVRegistry.h"

#include "system/UserSettings.h"

bool SchrijfGebruikersinstelling(const QString& naam, const QString& tekst) {
    return sys::UserSettings::write(naam, tekst);
}

QString LeesGebruikersinstelling(const QString& naam, const QString& standaard) {
    const QString tekst = sys::UserSettings::read(naam);
    if (!tekst.isEmpty()) {
        return tekst;
    }
    // The write's result is ignored: the default is returned even when it could not be stored.
    SchrijfGebruikersinstelling(naam, standaard);
    return standaard;
}
