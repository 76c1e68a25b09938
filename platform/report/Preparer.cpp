/*
 * Turns a template and the report's data sources into a PreparedReport. run places the title, then
 * each group, then the summary, between a first openPage and a last closePage. A group walks its
 * source, placing a header, a band and nested children per row, then a footer; a cross-tab builds
 * each row from a row header, one cell per column row and a trailer side by side. Each band is
 * evaluated into an Instance, boxes with their laid-out lines, and place puts it at the running y,
 * turning the page or splitting it across pages when it does not fit. Page numbers are written as
 * marks that PreparedReport fills in on reading.
 */
#include "report/Preparer.h"

#include "report/DataSource.h"
#include "report/Report.h"
#include "report/ReportError.h"
#include "report/TextLayout.h"
#include "system/Clock.h"

#include <cmath>

namespace report {

namespace {

// Tolerance so rounding in millimetre sums does not make an exactly fitting band overflow.
constexpr double kEpsMm = 1e-6;

// Turns "\r\n" and a lone "\r" into "\n", e.g. "a\r\nb\rc" gives "a\nb\nc"; text without '\r' is
// returned untouched.
QString normalisedBreaks(QString text) {
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    return text;
}

// Bools count as 1 or 0, the listed numeric types convert directly, and strings are trimmed with a
// comma read as the decimal point (" 3,5 " gives 3.5); any other type or unparsable text gives no
// number.
std::optional<double> asNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        s.replace(u',', u'.');
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A string is decided by its text alone: only empty, exactly "0", or "false" in any case are
// false, so "0.0" is true. Other values are true when numerically nonzero, or else when their
// display text is not empty.
bool truthy(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return !s.isEmpty() && s != QLatin1String("0") &&
               s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }
    if (const auto n = asNumber(v))
        return *n != 0.0;
    return !displayText(v).isEmpty();
}

} // namespace

Preparer::Preparer(const Report& report, const Template& templ)
    : report_(report)
    , templ_(templ) {}

Preparer::~Preparer() = default;

PreparedReport Preparer::run() {
    out_ = PreparedReport();
    out_.name = templ_.name;
    out_.page = templ_.page;
    // Date and time are read once, so every DATE and TIME in the report shows the same moment.
    const QDateTime now = sys::now();
    date_ = now.date().toString(QStringLiteral("dd-MM-yyyy"));
    time_ = now.time().toString(QStringLiteral("HH:mm"));

    openPage();
    placeIfAny(templ_.title);
    for (const auto& group : templ_.groups)
        runGroup(*group);
    placeIfAny(templ_.summary);
    closePage();
    return std::move(out_);
}

// Unlike value, an unknown source here is an error naming the template file.
DataSource* Preparer::sourceNamed(const QString& name) const {
    DataSource* source = report_.source(name);
    if (!source)
        throw Error(QStringLiteral("Het rapportsjabloon \"%1\" is onjuist: de gegevensbron \"%2\" "
                                   "bestaat niet.")
                        .arg(templ_.fileName, name));
    return source;
}

// Pure-ASCII names are converted by shifting a-z or A-Z by 32 into `buffer`; any character from
// 0x80 up falls back to QString's full case mapping. The result is `buffer` itself, so a caller
// must copy it before passing the same buffer again, as resolved does.
const QString& asciiCase(const QString& name, bool toUpper, QString& buffer) {
    const QChar* in = name.constData();
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i].unicode() >= 0x80) {
            buffer = toUpper ? name.toUpper() : name.toLower();
            return buffer;
        }
    }
    const char16_t from = toUpper ? u'a' : u'A';
    const int shift = toUpper ? -32 : 32;
    buffer.resize(n);
    QChar* out = buffer.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        out[i] = QChar(c >= from && c <= from + 25 ? static_cast<char16_t>(c + shift) : c);
    }
    return buffer;
}

// Cached by the address of the name string, so each template string is analysed once; an equal
// text in another QString gets its own entry. "Orders.Total" splits into source "Orders" and field
// "Total"; a name without a dot, or starting with one, has neither.
const Preparer::Name& Preparer::resolved(const QString& name) {
    const auto known = names_.find(&name);
    if (known != names_.end())
        return known->second;
    Name n;
    QString buffer;
    n.upper = asciiCase(name, true, buffer);
    n.lower = asciiCase(name, false, buffer);
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        n.source = name.left(dot);
        n.field = name.mid(dot + 1);
    }
    const auto is = [&name](QLatin1String system) {
        return name.compare(system, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1String("DATE")))
        n.system = Name::System::Date;
    else if (is(QLatin1String("TIME")))
        n.system = Name::System::Time;
    else if (is(QLatin1String("PAGE#")))
        n.system = Name::System::PageNumber;
    else if (is(QLatin1String("TOTALPAGES")))
        n.system = Name::System::TotalPages;
    return names_.emplace(&name, std::move(n)).first->second;
}

// Lookup order: values prepared for the current band (by upper-case name), a dotted name's own
// source, the open scopes from innermost out (asked with the full name), report variables (by
// lower-case name), and only then the system names, so a field or variable called DATE wins over
// the date. The value handler, when set, is called with each name and result before it is
// returned.
QVariant Preparer::value(const QString& name) {
    const Name& n = resolved(name);
    if (!prepared_.isEmpty()) {
        const auto it = prepared_.constFind(n.upper);
        if (it != prepared_.constEnd())
            return *it;
    }
    std::optional<QVariant> found;
    if (!n.source.isEmpty()) {
        if (DataSource* source = report_.source(n.source))
            found = source->field(n.field);
    }
    for (auto it = scope_.rbegin(); !found && it != scope_.rend(); ++it)
        found = (*it)->field(name);
    if (!found) {
        const auto it = report_.variables_.constFind(n.lower);
        if (it != report_.variables_.constEnd())
            found = *it;
    }
    if (!found) {
        switch (n.system) {
        case Name::System::Date:
            found = date_;
            break;
        case Name::System::Time:
            found = time_;
            break;
        case Name::System::PageNumber:
            found = QString(kPageNumberMark);
            break;
        case Name::System::TotalPages:
            found = QString(kTotalPagesMark);
            break;
        case Name::System::None:
            break;
        }
    }
    QVariant v = found ? *found : QVariant();
    if (report_.valueHandler())
        report_.valueHandler()(name, v);
    return v;
}

// Three ways to order: a bool against a "true"/"false" literal (true against "false" gives 1 - 0 =
// 1), numbers when both sides parse, else display text. Example: "10" against literal "9" compares
// as numbers, 10 > 9, so Gt holds, whereas text order would put "10" first.
bool Preparer::test(const Condition& c) {
    const QVariant v = value(c.name);
    if (c.op == Condition::Op::Truthy)
        return truthy(v);
    if (c.op == Condition::Op::Falsy)
        return !truthy(v);
    int order = 0;
    const QString lower = c.literal.trimmed().toLower();
    const auto literalNumber = asNumber(QVariant(c.literal));
    if (v.typeId() == QMetaType::Bool &&
        (lower == QLatin1String("true") || lower == QLatin1String("false"))) {
        order = int(v.toBool()) - int(lower == QLatin1String("true"));
    } else if (const auto n = asNumber(v); n && literalNumber) {
        order = *n < *literalNumber ? -1 : (*n > *literalNumber ? 1 : 0);
    } else {
        order = displayText(v).compare(c.literal);
    }
    switch (c.op) {
    case Condition::Op::Eq:
        return order == 0;
    case Condition::Op::Ne:
        return order != 0;
    case Condition::Op::Lt:
        return order < 0;
    case Condition::Op::Le:
        return order <= 0;
    case Condition::Op::Gt:
        return order > 0;
    case Condition::Op::Ge:
        return order >= 0;
    default:
        return false;
    }
}

// Cached per memo and per fill choice (slot 1 when the conditional fill applies); a miss searches
// the styles linearly, so equal styles from different memos share one index.
int Preparer::styleFor(const Memo& memo, bool conditionalFill) {
    auto& cache = styleCache_[conditionalFill ? 1 : 0];
    if (const auto it = cache.constFind(&memo); it != cache.constEnd())
        return *it;
    BoxStyle style{memo.font,     memo.align, memo.valign,
                   memo.wordWrap, memo.frame, conditionalFill ? memo.fillIfColor : memo.fill};
    int index = -1;
    for (size_t i = 0; i < out_.styles.size() && index < 0; ++i) {
        if (out_.styles[i] == style)
            index = static_cast<int>(i);
    }
    if (index < 0) {
        index = static_cast<int>(out_.styles.size());
        out_.styles.push_back(style);
    }
    cache.insert(&memo, index);
    return index;
}

// Created on first use per style; each is held by unique_ptr, so a reference handed out stays
// valid when a later resize moves the pointers.
const QFontMetricsF& Preparer::metrics(int style) {
    if (metrics_.size() <= static_cast<size_t>(style))
        metrics_.resize(style + 1);
    auto& m = metrics_[style];
    if (!m)
        m = std::make_unique<QFontMetricsF>(makeFont(out_.styles[style].font));
    return *m;
}

double Preparer::lineHeightMm(int style) {
    return metrics(style).lineSpacing() / kUnitsPerMm;
}

void Preparer::evaluateMemo(const Memo& memo, Instance& out) {
    if (memo.visibleIf && !test(*memo.visibleIf))
        return;
    QString text;
    for (const TextPart& part : memo.text)
        text += part.isName ? displayText(value(part.text)) : part.text;
    if (text.contains(u'\r')) {
        // Many boxes show one and the same text (shared, not copied): its line breaks
        // are normalised once.
        if (text.constData() == lastBreaks_.constData() && text.size() == lastBreaks_.size()) {
            text = lastNormalised_;
        } else {
            // Holding lastBreaks_ keeps its data alive, so no other string can later reuse that
            // address and be mistaken for it.
            lastBreaks_ = text;
            text = normalisedBreaks(std::move(text));
            lastNormalised_ = text;
        }
    }
    const bool conditionalFill = memo.fillIf && test(*memo.fillIf);
    Box box;
    box.rectMm = QRectF(memo.xMm, memo.yMm, memo.widthMm, memo.heightMm);
    box.style = styleFor(memo, conditionalFill);
    QStringList lines;
    // Non-stretching memos keep an empty line list, which split treats as text it cannot cut.
    if (memo.stretch) {
        lines = layoutLines(text, metrics(box.style), (memo.widthMm - 2 * kTextPadMm) * kUnitsPerMm,
                            memo.wordWrap);
        const double needed = lines.size() * lineHeightMm(box.style) + 2 * kTextPadTopMm;
        if (needed > box.rectMm.height())
            box.rectMm.setHeight(needed);
    }
    box.text = std::move(text);
    out.boxes.push_back(std::move(box));
    out.lines.push_back(std::move(lines));
}

// Prepared names are read before the visibility test, so the test and every memo of the band see
// the same values; prepared_ is cleared on every exit so later lookups go back to the sources. The
// height ends as the larger of the band's height and its lowest box after stretching.
Preparer::Instance Preparer::evaluate(const Band& band) {
    Instance out;
    out.heightMm = band.heightMm;
    prepared_.clear();
    for (const QString& name : band.prepare) {
        QVariant v = value(name);
        prepared_.insert(name.toUpper(), v);
    }
    if (band.visibleIf && !test(*band.visibleIf)) {
        prepared_.clear();
        out.visible = false;
        return out;
    }
    for (const ReportObject& object : band.objects) {
        if (const Memo* memo = std::get_if<Memo>(&object)) {
            evaluateMemo(*memo, out);
            continue;
        }
        const Picture& picture = std::get<Picture>(object);
        if (picture.visibleIf && !test(*picture.visibleIf))
            continue;
        Box box;
        box.rectMm = QRectF(picture.xMm, picture.yMm, picture.widthMm, picture.heightMm);
        BoxStyle style;
        style.frame = picture.frame;
        style.keepAspect = picture.keepAspect;
        // The index is taken before push_back, so end() is exactly the index the new style gets.
        auto it = std::find(out_.styles.begin(), out_.styles.end(), style);
        box.style = static_cast<int>(it - out_.styles.begin());
        if (it == out_.styles.end())
            out_.styles.push_back(style);
        // A picture repeated on every page is kept once.
        const auto known = pictureIndex_.constFind(picture.image.cacheKey());
        if (known != pictureIndex_.constEnd()) {
            box.picture = *known;
        } else {
            box.picture = static_cast<int>(out_.pictures.size());
            out_.pictures.push_back(picture.image);
            pictureIndex_.insert(picture.image.cacheKey(), box.picture);
        }
        out.boxes.push_back(std::move(box));
        // An empty line list keeps lines parallel with boxes; pictures are never cut across pages.
        out.lines.emplace_back();
    }
    prepared_.clear();
    for (const Box& box : out.boxes)
        out.heightMm = std::max(out.heightMm, box.rectMm.bottom());
    return out;
}

void Preparer::placeIfAny(const std::optional<Band>& band) {
    if (band)
        place(evaluate(*band));
}

void Preparer::runChildren(const Group& group) {
    for (const Child& child : group.children) {
        if (const auto* g = std::get_if<std::unique_ptr<Group>>(&child))
            runGroup(**g);
        else
            runCrossTab(*std::get<std::unique_ptr<CrossTab>>(child));
    }
}

// The source is in scope before the header and until after the footer, so the header sees the
// first row and the footer the source as left after the last next.
void Preparer::walk(DataSource& source, const std::optional<Band>& header,
                    const std::function<void(bool firstRow)>& row,
                    const std::optional<Band>& footer) {
    // The end test may have side effects: it is asked once after first and
    // once after every next. No rows: no header and no footer either.
    source.first();
    bool end = source.eof();
    if (end)
        return;
    scope_.push_back(&source);
    placeIfAny(header);
    for (bool firstRow = true; !end; firstRow = false) {
        row(firstRow);
        source.next();
        end = source.eof();
    }
    placeIfAny(footer);
    scope_.pop_back();
}

// Without a source the bands run once. With newPage, every row after the first starts a new page
// unless the body is still empty, so no blank page is produced.
void Preparer::runGroup(const Group& group) {
    if (group.source.isEmpty()) { // one row without data
        placeIfAny(group.header);
        placeIfAny(group.band);
        runChildren(group);
        placeIfAny(group.footer);
        return;
    }
    walk(
        *sourceNamed(group.source), group.header,
        [&](bool firstRow) {
            if (group.newPage && !firstRow && !bodyEmpty_) {
                closePage();
                openPage();
            }
            placeIfAny(group.band);
            runChildren(group);
        },
        group.footer);
}

// The column source is walked again for every row; during that walk it is the innermost scope, so
// a cell sees the column's fields ahead of the row's. x advances by each part's width even when
// the part is hidden: a 30 mm row header and three 20 mm cells put the cells at 30, 50 and 70 mm
// and the trailer at 90 mm. A hidden part still counts its band height.
void Preparer::runCrossTab(const CrossTab& crossTab) {
    DataSource& rows = *sourceNamed(crossTab.rowSource);
    DataSource& columns = *sourceNamed(crossTab.columnSource);
    walk(
        rows, crossTab.header,
        [&](bool) {
            // One row: the row header, a cell per column and the row
            // trailer side by side, placed as one band.
            Instance row;
            double x = 0;
            auto add = [&](const Band& part) {
                Instance cell = evaluate(part);
                for (Box& box : cell.boxes)
                    box.rectMm.translate(x, 0);
                row.heightMm = std::max(row.heightMm, cell.visible ? cell.heightMm : part.heightMm);
                std::move(cell.boxes.begin(), cell.boxes.end(), std::back_inserter(row.boxes));
                std::move(cell.lines.begin(), cell.lines.end(), std::back_inserter(row.lines));
                x += part.widthMm;
            };
            if (crossTab.rowHeader)
                add(*crossTab.rowHeader);
            walk(
                columns, std::nullopt, [&](bool) { add(crossTab.cell); }, std::nullopt);
            if (crossTab.rowTrailer)
                add(*crossTab.rowTrailer);
            place(std::move(row));
        },
        crossTab.footer);
}

// The footer's strip is reserved before the header is placed, even if the footer later hides: a
// 297 mm page with a 10 mm bottom margin and a 15 mm footer ends its body at 272 mm. The header is
// evaluated for each page and put directly, so it never splits.
void Preparer::openPage() {
    page_.boxes.clear(); // keeps its room for the next page
    pageOpen_ = true;
    const PageSetup& page = templ_.page;
    y_ = page.topMm;
    bodyBottom_ = page.heightMm - page.bottomMm;
    if (templ_.pageFooter)
        bodyBottom_ -= templ_.pageFooter->heightMm;
    if (templ_.pageHeader) {
        Instance header = evaluate(*templ_.pageHeader);
        if (header.visible) {
            put(header, y_);
            y_ += header.heightMm;
        }
    }
    bodyTop_ = y_;
    bodyEmpty_ = true;
}

// The guard lets a close after the page is already closed do nothing.
void Preparer::closePage() {
    if (!pageOpen_)
        return;
    if (templ_.pageFooter) {
        Instance footer = evaluate(*templ_.pageFooter);
        if (footer.visible)
            put(footer, bodyBottom_);
    }
    pageOpen_ = false;
    out_.addPage(page_);
    page_.boxes.clear(); // keeps its room for the next page
}

// Offsets by the left margin only horizontally; box x values are relative to it.
void Preparer::put(Instance& instance, double yMm) {
    // The boxes move onto the page: the instance is placed once.
    for (Box& box : instance.boxes) {
        box.rectMm.translate(templ_.page.leftMm, yMm);
        page_.boxes.push_back(std::move(box));
    }
    instance.boxes.clear();
}

// Fits: put it and advance. Otherwise a page with content is closed and the band retried on a
// fresh one. On an empty page the band is split at the available height and the rest retried on
// the next page: 100 mm with 40 mm free puts 40 mm here and retries 60 mm.
void Preparer::place(Instance instance) {
    if (!instance.visible)
        return;
    while (true) {
        const double avail = bodyBottom_ - y_;
        if (instance.heightMm <= avail + kEpsMm) {
            put(instance, y_);
            y_ += instance.heightMm;
            bodyEmpty_ = false;
            return;
        }
        if (!bodyEmpty_) { // move on to a fresh page as it is
            closePage();
            openPage();
            continue;
        }
        if (avail <= kEpsMm) // header and footer leave no room: never loop
            throw Error(QStringLiteral("Het rapportsjabloon \"%1\" is onjuist: de paginakop en "
                                       "-voet laten geen ruimte over.")
                            .arg(templ_.fileName));
        auto [first, rest] = split(std::move(instance), avail);
        put(first, y_);
        closePage();
        openPage();
        instance = std::move(rest);
    }
}

// Boxes wholly above the cut go to the first part; those wholly below move up by the cut. A
// crossing text box is cut on whole lines: with the cut at 40 mm, top 30 mm, 1 mm top padding and
// 4.5 mm lines, (40 - 30 - 1) / 4.5 = 2 lines stay. The rest's height grows to its lowest box.
std::pair<Preparer::Instance, Preparer::Instance> Preparer::split(Instance instance, double avail) {
    Instance first;
    Instance rest;
    first.heightMm = avail;
    rest.heightMm = instance.heightMm - avail;
    auto add = [](Instance& to, Box box, QStringList lines) {
        to.boxes.push_back(std::move(box));
        to.lines.push_back(std::move(lines));
    };
    for (size_t i = 0; i < instance.boxes.size(); ++i) {
        Box& box = instance.boxes[i];
        QStringList& lines = instance.lines[i];
        const double top = box.rectMm.top();
        const double bottom = box.rectMm.bottom();
        if (bottom <= avail + kEpsMm) {
            add(first, std::move(box), std::move(lines));
            continue;
        }
        if (top >= avail - kEpsMm) {
            box.rectMm.translate(0, -avail);
            add(rest, std::move(box), std::move(lines));
            continue;
        }
        // The box crosses the cut.
        const double lineHeight = lines.isEmpty() ? 0 : lineHeightMm(box.style);
        const int fit =
            lines.isEmpty()
                ? 0
                : static_cast<int>(std::floor((avail - top - kTextPadTopMm) / lineHeight + kEpsMm));
        if (fit >= 1 && fit < lines.size()) {
            Box head = box;
            head.rectMm.setBottom(avail);
            head.text = lines.mid(0, fit).join(u'\n');
            Box tail = box;
            const QStringList tailLines = lines.mid(fit);
            tail.text = tailLines.join(u'\n');
            // The tail restarts at the rest's top and is tall enough for its lines plus padding,
            // or for the box's remaining part, whichever is larger.
            tail.rectMm =
                QRectF(box.rectMm.left(), 0, box.rectMm.width(),
                       std::max(bottom - avail, tailLines.size() * lineHeight + 2 * kTextPadTopMm));
            // The head is final, so it keeps no lines; the tail keeps them so it can be cut again
            // on a later page.
            add(first, std::move(head), {});
            add(rest, std::move(tail), tailLines);
        } else if (box.rectMm.height() > avail) {
            add(first, std::move(box), {}); // can never fit: cut off at the page's end
        } else {
            box.rectMm.moveTop(0);
            add(rest, std::move(box), std::move(lines));
        }
    }
    for (const Box& box : rest.boxes)
        rest.heightMm = std::max(rest.heightMm, box.rectMm.bottom());
    return {std::move(first), std::move(rest)};
}

} // namespace report
