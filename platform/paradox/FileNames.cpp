#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace paradox {

QString findIgnoringCase(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty()) {
        return {};
    }
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name))) {
        return dir.filePath(name);
    }
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

} // namespace paradox
