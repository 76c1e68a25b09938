#pragma once

#include "ui/frmAdminToolU.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Clicks a command of the tool and waits, in the event loop as the window does, until the
// service run it started (when it started one) has ended and its outcome was shown.
inline void KlikEnWacht(TfrmAdminTool& tool, QAbstractButton* knop) {
    QSignalSpy klaar(&tool, &TfrmAdminTool::ServiceKlaar);
    knop->click();
    if (tool.Bezig()) {
        EXPECT_TRUE(klaar.wait(600000)) << knop->objectName().toStdString();
    }
}
