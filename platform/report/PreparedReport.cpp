/*
 * Each finished page is packed into a flat binary record, compressed, and appended to a PageStore
 * that copies of a PreparedReport share once it exists, so a page added through one copy is seen
 * by all. The store keeps packed pages in one byte array until the total would pass 8 MiB, then
 * moves everything into a temporary file and appends there. An index of offset, size and whether
 * the page holds page-number marks locates each page. Reading unpacks one page, keeps it cached,
 * and replaces the marks with the page's number and the current page count in the returned copy.
 */
#include "report/PreparedReport.h"

#include "report/ReportError.h"

#include <QDir>
#include <QTemporaryFile>

#include <cstring>

namespace report {

namespace {

// Packed pages stay in memory up to this size; beyond it they all go to a
// temporary file.
constexpr qsizetype kMemoryLimit = 8 * 1024 * 1024;

// Copies the raw bytes of the value in native byte order and returns the position just past them;
// the caller must have sized the buffer for it.
template <typename T> char* put(char* out, const T& value) {
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}

// Reads one value and advances `p`, throwing when fewer than sizeof(T) bytes remain, so truncated
// data never reads past `end`.
template <typename T> T take(const char*& p, const char* end) {
    T value{};
    if (end - p < static_cast<std::ptrdiff_t>(sizeof(T)))
        throw Error(QStringLiteral("De pagina's van het rapport zijn beschadigd."));
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return value;
}

// Layout: a qint32 box count, then per box x, y, width and height as doubles, style, picture and
// text length in UTF-16 units as qint32s, then the text itself. Example: one box with text "ab"
// takes 4*8 + 3*4 + 2*2 = 48 bytes, so the raw page is 4 + 48 = 52 bytes.
QByteArray pack(const Page& page) {
    // Sized once and written in place: a page holds hundreds of boxes.
    qsizetype size = sizeof(qint32);
    for (const Box& box : page.boxes)
        size += 4 * sizeof(double) + 3 * sizeof(qint32) + box.text.size() * sizeof(char16_t);
    QByteArray raw(size, Qt::Uninitialized);
    char* out = raw.data();
    out = put(out, static_cast<qint32>(page.boxes.size()));
    for (const Box& box : page.boxes) {
        out = put(out, box.rectMm.x());
        out = put(out, box.rectMm.y());
        out = put(out, box.rectMm.width());
        out = put(out, box.rectMm.height());
        out = put(out, static_cast<qint32>(box.style));
        out = put(out, static_cast<qint32>(box.picture));
        out = put(out, static_cast<qint32>(box.text.size()));
        const qsizetype bytes = box.text.size() * sizeof(char16_t);
        if (bytes > 0)
            std::memcpy(out, box.text.utf16(), static_cast<size_t>(bytes));
        out += bytes;
    }
    // Report pages repeat themselves a lot: the fastest compression already
    // takes them to a fraction.
    return qCompress(raw, 1);
}

// Reverses pack. Qt's qUncompress returns an empty array for damaged input, which then fails on
// the first take and throws.
Page unpack(const QByteArray& packed) {
    const QByteArray raw = qUncompress(packed);
    const char* p = raw.constData();
    const char* end = p + raw.size();
    Page page;
    const auto count = take<qint32>(p, end);
    // A negative count is rejected before it is converted to a size for resize.
    if (count < 0)
        throw Error(QStringLiteral("De pagina's van het rapport zijn beschadigd."));
    page.boxes.resize(static_cast<size_t>(count));
    for (Box& box : page.boxes) {
        const auto x = take<double>(p, end);
        const auto y = take<double>(p, end);
        const auto w = take<double>(p, end);
        const auto h = take<double>(p, end);
        box.rectMm = QRectF(x, y, w, h);
        box.style = take<qint32>(p, end);
        box.picture = take<qint32>(p, end);
        const auto length = take<qint32>(p, end);
        // The text length is checked against the bytes left before the QString is built, so a
        // corrupt length cannot read beyond the data.
        if (length < 0 || end - p < static_cast<std::ptrdiff_t>(length * sizeof(char16_t)))
            throw Error(QStringLiteral("De pagina's van het rapport zijn beschadigd."));
        box.text = QString(reinterpret_cast<const QChar*>(p), length);
        p += length * sizeof(char16_t);
    }
    return page;
}

// Flags pages that need page numbers filled in, so read only copies and rewrites texts for those.
bool numbered(const Page& page) {
    for (const Box& box : page.boxes) {
        if (box.text.contains(kPageNumberMark) || box.text.contains(kTotalPagesMark))
            return true;
    }
    return false;
}

} // namespace

// The packed pages of one report, appended while it is prepared and read
// back one at a time; the last page read is kept, as the preview repaints it.
class PageStore {
public:
    int count() const { return static_cast<int>(index_.size()); }

    // The spill test runs before storing, so the page that would cross the limit goes to the file
    // together with everything before it. Example: 8,000,000 bytes held and a 400,000-byte page
    // gives 8,400,000 > 8,388,608, so all goes to the file and the page is written at offset
    // 8,000,000.
    void add(const Page& page) {
        const QByteArray packed = pack(page);
        Entry entry{size_, static_cast<qint32>(packed.size()), numbered(page)};
        if (!file_ && memory_.size() + packed.size() > kMemoryLimit)
            spill();
        if (file_) {
            // Seeks explicitly because read may have moved the file position.
            if (!file_->seek(size_) || file_->write(packed) != packed.size())
                cannotKeep();
        } else {
            memory_.append(packed);
        }
        // size_ counts packed bytes in either storage; spill writes memory_ whole from the file's
        // start, so offsets taken in memory stay valid in the file.
        size_ += packed.size();
        index_.push_back(entry);
    }

    // Unpacks only when a different page is asked for. Marks are replaced at read time: index 2 of
    // a 10-page report shows "3" and "10".
    Page read(int index) const {
        if (index != cachedIndex_) {
            const Entry& entry = index_.at(static_cast<size_t>(index));
            QByteArray packed;
            if (file_) {
                if (!file_->seek(entry.offset))
                    cannotRead();
                packed = file_->read(entry.size);
                if (packed.size() != entry.size)
                    cannotRead();
            } else {
                packed = memory_.mid(entry.offset, entry.size);
            }
            cached_ = unpack(packed);
            cachedIndex_ = index;
        }
        // Works on a copy so the cached page keeps its marks for the next read.
        Page page = cached_;
        if (index_[static_cast<size_t>(index)].numbered) {
            const QString number = QString::number(index + 1);
            const QString total = QString::number(count());
            for (Box& box : page.boxes) {
                box.text.replace(kPageNumberMark, number);
                box.text.replace(kTotalPagesMark, total);
            }
        }
        return page;
    }

private:
    struct Entry {
        qint64 offset = 0;
        qint32 size = 0;
        bool numbered = false;
    };

    // On failure it throws before file_ is set, so the pages stay in memory and the store remains
    // usable.
    void spill() {
        // Only this user may read it: reports hold personal data.
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                     QStringLiteral("/kvrapport-XXXXXX"));
        if (!file->open() || file->write(memory_) != memory_.size())
            cannotKeep(file->errorString());
        file_ = std::move(file);
        memory_ = QByteArray();
    }

    // Uses the given reason, or else the file's error string when a file is in use.
    [[noreturn]] void cannotKeep(const QString& reason = {}) const {
        throw Error(QStringLiteral("De pagina's van het rapport kunnen niet worden bewaard: %1")
                        .arg(reason.isEmpty() && file_ ? file_->errorString() : reason));
    }
    [[noreturn]] void cannotRead() const {
        throw Error(QStringLiteral("De pagina's van het rapport kunnen niet worden gelezen: %1")
                        .arg(file_->errorString()));
    }

    std::vector<Entry> index_;
    QByteArray memory_;
    std::unique_ptr<QTemporaryFile> file_;
    qint64 size_ = 0;
    // -1 means nothing cached; mutable because read is const yet fills the cache.
    mutable int cachedIndex_ = -1;
    mutable Page cached_;
};

// The defaulted copies copy the shared_ptr, so copies share one store.
PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(const PreparedReport&) = default;
PreparedReport& PreparedReport::operator=(const PreparedReport&) = default;
PreparedReport::PreparedReport(PreparedReport&&) noexcept = default;
PreparedReport& PreparedReport::operator=(PreparedReport&&) noexcept = default;

int PreparedReport::pageCount() const {
    // No store means no page has been added yet.
    return store_ ? store_->count() : 0;
}

Page PreparedReport::pageAt(int index) const {
    // Checking here keeps read's at() from ever seeing a bad index; the message counts pages from
    // 1.
    if (index < 0 || index >= pageCount())
        throw Error(QStringLiteral("Het rapport heeft geen pagina %1.").arg(index + 1));
    return store_->read(index);
}

void PreparedReport::addPage(const Page& finished) {
    // The store is made on the first page, so an empty report has none.
    if (!store_)
        store_ = std::make_shared<PageStore>();
    store_->add(finished);
}

} // namespace report
