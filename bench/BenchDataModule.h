#pragma once

#include "core/gegevens/CDU_SA.h"
#include "core/basis/Inlogwaarden.h"
#include "testutils/ScriptedDialogs.h"

#include <cstdio>
#include <memory>

// Logs on as the database's administrator and connects the data module to `params`; the
// caller opens it (and may time the opening).
inline void connectDataModule(const fb::ConnectParams& params) {
    Gebruikersnaam = QStringLiteral("SYSDBA");
    Ingelogd = true;
    CDU = std::make_unique<TCDU>();
    CDU->IBDatabase1.connect(params);
}

// Opens the connected data module; false, after printing the messages it gave, when it did not
// open.
inline bool openDataModule(const testutils::ScriptedDialogs& dialogs) {
    if (CDU->OpenDatabase()) {
        return true;
    }
    std::printf("the database did not open: %s\n", qUtf8Printable(dialogs.texts().join(u'|')));
    return false;
}
