/*
 * Starts the engine's isql on the database as SYSDBA, sends a query and waits up to 60 seconds per
 * read for the answer that proves the file is open. The destructor sends quit and kills isql if it
 * does not finish.
 */
#include "testutils/AnderProgramma.h"

namespace testutils {

AnderProgramma::AnderProgramma(const QString& database) {
    isql_.start(QStringLiteral(KV_FIREBIRD_ISQL),
                {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"), database});
    if (!isql_.waitForStarted(60000)) {
        fout_ = isql_.errorString();
        return;
    }
    // The two halves are joined by the query, so the text ISOPEN appears only in its result, never
    // in the command as written.
    isql_.write("select 'IS' || 'OPEN' from rdb$database;\n");
    QByteArray uit;
    while (!uit.contains("ISOPEN") && isql_.waitForReadyRead(60000)) {
        uit += isql_.readAllStandardOutput();
    }
    open_ = uit.contains("ISOPEN");
    if (!open_) {
        fout_ = QString::fromLocal8Bit(uit + isql_.readAllStandardError());
    }
}

AnderProgramma::~AnderProgramma() {
    if (isql_.state() == QProcess::NotRunning) {
        return;
    }
    isql_.write("quit;\n");
    isql_.closeWriteChannel();
    if (!isql_.waitForFinished(60000)) {
        isql_.kill();
        isql_.waitForFinished(60000);
    }
}

} // namespace testutils
