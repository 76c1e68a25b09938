#include "Damage.h"

#include <QFile>

#include <stdexcept>

namespace testutils {
namespace {

unsigned readLE(const QByteArray& b, qsizetype at, int length) {
    unsigned v = 0;
    for (int i = 0; i < length; ++i) {
        v |= static_cast<unsigned>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    }
    return v;
}

void writeLE(QByteArray& b, qsizetype at, unsigned v) {
    b[at] = static_cast<char>(v & 0xff);
    b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

// Page layout of the on-disk structure: a 16-byte page header whose first byte
// is the page type; a data page (type 5) then holds its sequence (4 bytes), its
// table (2), its record count (2) and the slots (offset 2, length 2 each).
constexpr char kDataPage = 5;
constexpr unsigned kFirstUserTable = 128;

} // namespace

void damageDataPage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) {
        throw std::runtime_error("cannot open " + file.toStdString());
    }
    QByteArray all = f.readAll();
    const unsigned pageSize = readLE(all, 16, 2);
    if (pageSize < 1024) {
        throw std::runtime_error("no database header");
    }
    for (qsizetype page = 0; page + pageSize <= static_cast<unsigned>(all.size());
         page += pageSize) {
        if (all[page] != kDataPage || readLE(all, page + 20, 2) < kFirstUserTable) {
            continue;
        }
        const unsigned count = readLE(all, page + 22, 2);
        if (count == 0) {
            continue;
        }
        for (unsigned slot = 0; slot < count; ++slot) {
            writeLE(all, page + 24 + 4 * slot, pageSize - 2);
        }
        f.seek(page);
        f.write(all.mid(page, pageSize));
        return;
    }
    throw std::runtime_error("no data page of a user table");
}

} // namespace testutils
