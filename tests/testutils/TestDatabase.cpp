/*
 * Copies the template or a given database into the object's temporary folder as test.kdb, and
 * builds connection parameters pointing at that copy.
 */
#include "TestDatabase.h"

#include "TestPaths.h"

#include <QFile>
#include <stdexcept>

namespace testutils {

TestDatabase::TestDatabase(const QString& source) {
    const QString from = source.isEmpty() ? templateFile() : source;
    path_ = dir_.filePath(QStringLiteral("test.kdb"));
    if (!dir_.isValid() || !QFile::copy(from, path_)) {
        throw std::runtime_error("cannot copy " + from.toStdString());
    }
    // The copy may keep its source's permissions, so owner read and write are set to let the copy
    // be opened for writing.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

fb::ConnectParams TestDatabase::params(const QString& user) const {
    fb::ConnectParams p;
    p.database = path_;
    p.user = user;
    p.password = QStringLiteral("proef-wachtwoord");
    return p;
}

} // namespace testutils
