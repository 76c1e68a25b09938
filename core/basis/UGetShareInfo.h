#pragma once

#include <QString>

// The local path of a share on a server, asked of the network share service
// with the server and share names in upper case. 0 is success; any other value
// is the service's status and leaves `pad` unchanged. An empty server is this
// computer.
int SharePad(const QString& server, const QString& share, QString& pad);

// This computer's own name.
QString Computernaam();
