/*
 * Forwards share-path and computer-name questions to the shared sys::networkNames service.
 */
#include "core/basis/UGetShareInfo.h"

#include "system/NetworkNames.h"

int SharePad(const QString& server, const QString& share, QString& pad) {
    return sys::networkNames().sharePath(server.toUpper(), share.toUpper(), pad);
}

QString Computernaam() {
    return sys::networkNames().computerName();
}
