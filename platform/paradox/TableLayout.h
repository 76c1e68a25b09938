#pragma once

#include <QString>

#include <functional>
#include <vector>

class QFile;

namespace paradox {

// A data block starts with the numbers of the next and previous block and the size of its
// data (the offset of its last record).
inline constexpr qint64 kBlockHeader = 6;
// How many blocks are walked or read between two polls for a stop.
inline constexpr int kBlocksPerPoll = 64;

// One data block in a table's chain: its number (block 1 follows the header) and how many
// records it holds.
struct DataBlock {
    int number = 0;
    int records = 0;
};

// What the header of a table file declares, checked against the file itself.
struct TableLayout {
    int recordSize = 0;
    qint64 headerSize = 0;
    qint64 blockSize = 0;
    qint64 records = 0;
    // The blocks that hold the records, in the table's order; free blocks are not in it.
    std::vector<DataBlock> chain;
};

// The verdict on a table file.
struct LayoutCheck {
    enum class Verdict { Sound, NotATable, Damaged, Protected };
    Verdict verdict = Verdict::Sound;
    QString why; // Dutch, without a full stop; empty when sound
    TableLayout layout;
};

// Reads the header of a Paradox table and walks its chain of data blocks, checking every
// number the header and the blocks declare against the file's size before anything follows
// them: the header with its field list and field names lies within the file, the field count
// and names are possible (no control character, every byte a character of the header's code
// page), every field is as long as its type (Damaged, naming the field),
// the table is not protected with a password (Protected: its blocks are encrypted), every
// block of the chain lies within the table and the file and is visited once, and the chain's
// records add up to the header's count. A table that passes can be handed to pxlib, which
// trusts these numbers. Reads at most the header and six bytes per block; `poll` is called
// now and then, and may throw to stop.
LayoutCheck checkTableFile(QFile& file, const std::function<void()>& poll = {});

} // namespace paradox
