#pragma once

#include <QDateTime>
#include <QString>

// The automatic copy of a local database file, made when the program closes
// (after the connection is closed) into the folder that KV.ini names in its
// section KvBackup. Reports through the message service; never throws.
void AutomatischeBackup();

// The name of the copy of `bestand` made at `moment` in `map`: the file name,
// "_", the moment as ddmmyy_hhmm-ss, and the file's extension once more.
QString BackupNaam(const QString& map, const QString& bestand, const QDateTime& moment);

// Deletes every file in `map` whose last change lies more than `dagen` days
// before today's midnight. Entries that cannot be deleted (folders, files in
// use) are passed over. False when the folder cannot be read.
bool WisOudeBestanden(const QString& map, int dagen);

// A file time stamp as a local date-time serial (days since 30-12-1899).
double FileTimeNaarDatum(const QDateTime& bestandstijd);

// Copies one file, replacing the target; through a temporary file, so the
// target is either the whole copy or untouched. True when it succeeded.
bool KopieerBestand(const QString& bron, const QString& doel);
