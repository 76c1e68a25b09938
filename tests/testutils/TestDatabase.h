#pragma once

#include "fb/Attachment.h"

#include <QString>
#include <QTemporaryDir>

namespace testutils {

// A private copy of a database file in a temporary folder, removed with the
// object. Tests open it with the embedded engine.
class TestDatabase {
public:
    // Copies the empty template (default) or another file.
    explicit TestDatabase(const QString& source = QString());

    QString path() const { return path_; }
    QString dir() const { return dir_.path(); }
    fb::ConnectParams params(const QString& user = QStringLiteral("SYSDBA")) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace testutils
