/*
 * Builds the test paths from the KV_OUTPUT_DIR and KV_TEST_OUTPUT_DIR macros fixed at build time.
 * testOutputDir creates its folder on every call.
 */
#include "TestPaths.h"

#include <QDir>

namespace testutils {

QString outputDir() {
    return QStringLiteral(KV_OUTPUT_DIR);
}

QString templateFile() {
    return outputDir() + QStringLiteral("/DATASTRUC/DATASTRUC_KV.kdb");
}

QString demoFile() {
    return outputDir() + QStringLiteral("/DEMODATA/Demo_KV.kdb");
}

QString testOutputDir() {
    const QString dir = QStringLiteral(KV_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

} // namespace testutils
