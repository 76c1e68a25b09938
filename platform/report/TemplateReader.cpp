/*
 * Turns the XML text of a report template into a Template, or throws report::Error naming the file
 * and the line of the first problem. Reader walks the document with one QXmlStreamReader by
 * recursive descent: each read function is entered with the stream on its element's start tag,
 * checks that element's attributes, and consumes children until its own end tag. Problems deep in
 * the walk throw Bad, which carries a line number, and read() turns that into the single Error
 * type callers see. loadTemplate opens the file and hands its bytes to parseTemplate, which caps
 * the size before a Reader is built.
 */
#include "report/TemplateReader.h"

#include "report/ReportError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace report {

namespace {

// readGroup gets depth 0 for a master; each detail adds one, and a detail whose parent is already
// at depth 2 is refused.
constexpr int kMaxDetailDepth = 2; // a master with a detail with a sub-detail

// Wraps the file name in double quotes for use in messages.
QString quoted(const QString& fileName) {
    return QStringLiteral("\"") + fileName + QStringLiteral("\"");
}

// Raised inside the reader; carries the line so the message can say where.
struct Bad {
    QString detail;
    // Usually the parser's current line when the problem was found; the memo text and the margin
    // check supply their own.
    qint64 line;
};

// Holds the XML bytes, the file name and the folder that picture files are looked up in.
class Reader {
public:
    // absolutePath resolves a relative fileName against the current directory, so pictures are
    // found beside the template wherever the program runs.
    Reader(const QByteArray& xml, const QString& fileName)
        : xml_(xml)
        , fileName_(fileName)
        , baseDir_(QFileInfo(fileName).absolutePath()) {}

    // Call once per Reader: readDocument feeds xml_ into the same stream reader, so a second call
    // would append the document again.
    Template read() {
        Template t;
        t.fileName = fileName_;
        try {
            readDocument(t);
        } catch (const Bad& bad) {
            // Only Bad is translated here; any other exception from the walk passes through
            // unchanged.
            throw Error(QStringLiteral("Het rapportsjabloon %1 is onjuist: %2 (regel %3).")
                            .arg(quoted(fileName_), bad.detail)
                            .arg(bad.line));
        }
        return t;
    }

private:
    // The line is taken from the stream at the moment of failure, so call this before reading
    // further.
    [[noreturn]] void fail(const QString& detail) { throw Bad{detail, r_.lineNumber()}; }

    // The XML parser's own complaint, said in Dutch where we can.
    [[noreturn]] void failXml() {
        // A document that stops before its end gets its own message; every other parser error
        // shows Qt's own error text.
        if (r_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QStringLiteral("het bestand houdt te vroeg op"));
        fail(QStringLiteral("geen geldige XML (%1)").arg(r_.errorString()));
    }

    // Moves to the next start or end element; anything that is not markup,
    // white space or a comment is refused.
    bool nextElement() {
        // Returns true with the stream on a start tag, or false on the end tag that closes the
        // current parent, so callers loop "while (nextElement())" over their children. Comments,
        // processing instructions and the document start fall through to the default branch.
        while (!r_.atEnd()) {
            switch (r_.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::DTD:
                // fail does not return, so these cases never fall into the next one.
                fail(QStringLiteral("een DTD is niet toegestaan"));
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("onbekende entiteit \"%1\"").arg(r_.name()));
            case QXmlStreamReader::Characters:
                // White space between elements is allowed; any other text outside a memo or
                // picture is refused.
                if (!r_.isWhitespace())
                    fail(QStringLiteral("onverwachte tekst \"%1\"").arg(r_.text().trimmed()));
                break;
            case QXmlStreamReader::Invalid:
                failXml();
            default:
                break;
            }
        }
        // Reaching the end without the closing tag means either a parse error or a document that
        // stopped short.
        if (r_.hasError())
            failXml();
        fail(QStringLiteral("het bestand houdt te vroeg op"));
    }

    void readDocument(Template& t) {
        // The whole buffer is added at once, so a truncated document shows up as
        // PrematureEndOfDocumentError rather than as a wait for more data.
        r_.addData(xml_);
        // The first element must be the root "report"; an empty document fails here.
        if (!nextElement())
            fail(QStringLiteral("geen rapport"));
        if (r_.name() != QLatin1String("report"))
            fail(QStringLiteral("het hoofdelement moet \"report\" zijn, niet \"%1\"")
                     .arg(r_.name()));
        checkAttributes({QStringLiteral("name")});
        t.name = r_.attributes().value(QLatin1String("name")).toString();
        // Children may come in any order; title, page header, page footer and summary may appear
        // once each, while masters and cross-tabs may repeat and keep their order in groups.
        while (nextElement()) {
            const auto name = r_.name();
            if (name == QLatin1String("page"))
                readPage(t.page);
            else if (name == QLatin1String("title"))
                readSingle(t.title);
            else if (name == QLatin1String("pageHeader"))
                readSingle(t.pageHeader);
            else if (name == QLatin1String("pageFooter"))
                readSingle(t.pageFooter);
            else if (name == QLatin1String("summary"))
                readSingle(t.summary);
            else if (name == QLatin1String("master"))
                t.groups.push_back(readGroup(0));
            else if (name == QLatin1String("crosstab")) {
                // A cross-tab on its own runs once, as the child of a one-row group.
                auto group = std::make_unique<Group>();
                // The wrapping group has an empty source, so the cross-tab runs for exactly one
                // row.
                group->children.emplace_back(readCrossTab());
                t.groups.push_back(std::move(group));
            } else
                unknownElement();
        }
        // Anything after the root element (other than comments) is an error.
        while (!r_.atEnd()) {
            // Runs after the root's end tag; comments and white space are still allowed there.
            const auto token = r_.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD ||
                (token == QXmlStreamReader::Characters && !r_.isWhitespace()))
                fail(QStringLiteral("gegevens na het einde van het rapport"));
        }
        if (r_.hasError())
            failXml();
        if (t.page.leftMm + t.page.rightMm >= t.page.widthMm ||
            t.page.topMm + t.page.bottomMm >= t.page.heightMm)
            throw Bad{QStringLiteral("de marges zijn groter dan de pagina"), 1};
    }

    [[noreturn]] void unknownElement() {
        fail(QStringLiteral("onbekend element \"%1\"").arg(r_.name()));
    }

    // Every attribute present must be in the allowed list, compared case-sensitively; allowed
    // attributes that are absent are fine.
    void checkAttributes(std::initializer_list<QString> allowed) {
        for (const auto& a : r_.attributes()) {
            bool ok = false;
            for (const auto& name : allowed)
                ok = ok || a.name() == name;
            if (!ok)
                fail(QStringLiteral("onbekend attribuut \"%1\" bij \"%2\"")
                         .arg(a.name(), r_.name()));
        }
    }

    // Gives an empty string when the attribute is absent; has tells absent from empty.
    QString attr(const char* name) const {
        return r_.attributes().value(QLatin1String(name)).toString();
    }
    bool has(const char* name) const { return r_.attributes().hasAttribute(QLatin1String(name)); }

    // An absent attribute gives the fallback without a range check. A present one is trimmed and
    // must parse fully and lie within [min, max] inclusive: " 12.5 " is accepted, while "12mm" or
    // a comma decimal is refused.
    double number(const char* name, double fallback, double min = 0.0, double max = 10000.0) {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = attr(name).trimmed().toDouble(&ok);
        if (!ok || v < min || v > max)
            fail(QStringLiteral("ongeldig getal \"%1\" voor \"%2\"")
                     .arg(attr(name), QLatin1String(name)));
        return v;
    }

    // Accepts true, false, 1 or 0 in any case; anything else, such as "yes", fails.
    bool boolean(const char* name, bool fallback) {
        if (!has(name))
            return fallback;
        const QString v = attr(name).trimmed().toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        fail(QStringLiteral("ongeldige waarde \"%1\" voor \"%2\"")
                 .arg(attr(name), QLatin1String(name)));
    }

    // The position of the attribute's value in the options (case-insensitive);
    // 0 when the attribute is absent.
    int choice(const char* name, std::initializer_list<const char*> options) {
        // Callers cast the index to an enum, so the order of the options must match the order of
        // that enum's values.
        if (!has(name))
            return 0;
        const QString value = attr(name).trimmed().toLower();
        int index = 0;
        for (const char* option : options) {
            if (value == QLatin1String(option))
                return index;
            ++index;
        }
        fail(QStringLiteral("ongeldige waarde \"%1\" voor \"%2\"")
                 .arg(attr(name), QLatin1String(name)));
    }

    // An absent attribute gives an invalid QColor, which callers and the renderer read as "not
    // set".
    QColor color(const char* name) {
        if (!has(name))
            return {};
        const QColor c(attr(name).trimmed());
        if (!c.isValid())
            fail(QStringLiteral("ongeldige kleur \"%1\"").arg(attr(name)));
        return c;
    }

    std::optional<Condition> condition(const char* name) {
        if (!has(name))
            return std::nullopt;
        // Optional "not", then a bracketed name without brackets inside it, then an optional
        // operator and literal. "<>", "<=" and ">=" are listed before "<" and ">" so that they are
        // not split into a one-character operator and a literal.
        static const QRegularExpression re(
            QStringLiteral(R"(^\s*(not\s+)?\[([^\[\]]+)\]\s*(?:(=|<>|<=|>=|<|>)\s*(.*?))?\s*$)"));
        const auto m = re.match(attr(name));
        // "not" cannot be combined with an operator: "not [a] = 1" is refused.
        if (!m.hasMatch() || (m.hasCaptured(1) && m.hasCaptured(3)))
            fail(QStringLiteral("ongeldige voorwaarde \"%1\"").arg(attr(name)));
        Condition c;
        // "not [paid]" gives Falsy on "paid"; "[total] >= 100" gives Ge on "total" with literal
        // "100".
        c.name = m.captured(2).trimmed();
        if (!m.hasCaptured(3)) {
            c.op = m.hasCaptured(1) ? Condition::Op::Falsy : Condition::Op::Truthy;
            return c;
        }
        const QString op = m.captured(3);
        c.op = op == QLatin1String("=")    ? Condition::Op::Eq
               : op == QLatin1String("<>") ? Condition::Op::Ne
               : op == QLatin1String("<=") ? Condition::Op::Le
               : op == QLatin1String(">=") ? Condition::Op::Ge
               : op == QLatin1String("<")  ? Condition::Op::Lt
                                           : Condition::Op::Gt;
        // Matching single or double quotes are stripped, so "[kind] = 'A'" compares with A and ''
        // gives an empty literal; an unquoted empty literal is refused.
        QString literal = m.captured(4);
        if (literal.size() >= 2 && (literal.front() == u'\'' || literal.front() == u'"') &&
            literal.back() == literal.front())
            literal = literal.mid(1, literal.size() - 2);
        else if (literal.isEmpty())
            fail(QStringLiteral("ongeldige voorwaarde \"%1\"").arg(attr(name)));
        c.literal = literal;
        return c;
    }

    // The order matters: size sets both sides, then width and height override them, then
    // orientation swaps them if needed. For example, size A4 with orientation landscape ends as
    // 297 by 210.
    void readPage(PageSetup& page) {
        checkAttributes({QStringLiteral("size"), QStringLiteral("orientation"),
                         QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("left"),
                         QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")});
        if (has("size")) {
            const QString size = attr("size").trimmed().toUpper();
            if (size == QLatin1String("A3"))
                page.widthMm = 297, page.heightMm = 420;
            else if (size == QLatin1String("A4"))
                page.widthMm = 210, page.heightMm = 297;
            else if (size == QLatin1String("A5"))
                page.widthMm = 148, page.heightMm = 210;
            else if (size == QLatin1String("LETTER"))
                page.widthMm = 215.9, page.heightMm = 279.4;
            else
                fail(QStringLiteral("onbekend papierformaat \"%1\"").arg(attr("size")));
        }
        page.widthMm = number("width", page.widthMm, 20, 2000);
        page.heightMm = number("height", page.heightMm, 20, 2000);
        if (has("orientation")) {
            const bool landscape = choice("orientation", {"portrait", "landscape"}) == 1;
            if (landscape != (page.widthMm > page.heightMm))
                std::swap(page.widthMm, page.heightMm);
        }
        page.leftMm = number("left", page.leftMm, 0, 500);
        page.topMm = number("top", page.topMm, 0, 500);
        page.rightMm = number("right", page.rightMm, 0, 500);
        page.bottomMm = number("bottom", page.bottomMm, 0, 500);
        // page must be an empty element.
        if (nextElement())
            unknownElement();
    }

    // A second occurrence of the same band within one parent is refused.
    void readSingle(std::optional<Band>& slot) {
        if (slot)
            fail(QStringLiteral("\"%1\" komt twee keer voor").arg(r_.name()));
        slot = readBand(false);
    }

    // Cross-tab parts must have a positive width. Other bands do not allow the width attribute, so
    // number returns 0 for them.
    Band readBand(bool crossTabPart) {
        if (crossTabPart)
            checkAttributes({QStringLiteral("height"), QStringLiteral("width"),
                             QStringLiteral("prepare"), QStringLiteral("visibleIf")});
        else
            checkAttributes(
                {QStringLiteral("height"), QStringLiteral("prepare"), QStringLiteral("visibleIf")});
        Band band;
        // The line of the start tag is kept so later messages can point at the band.
        band.line = static_cast<int>(r_.lineNumber());
        if (!has("height"))
            fail(QStringLiteral("\"%1\" heeft geen hoogte").arg(r_.name()));
        // Height is required but may be zero; the range is 0 to 2000.
        band.heightMm = number("height", 0, 0, 2000);
        band.widthMm = number("width", 0, 0, 2000);
        if (crossTabPart && band.widthMm <= 0)
            fail(QStringLiteral("\"%1\" heeft geen breedte").arg(r_.name()));
        // prepare is split at semicolons, each entry is trimmed and empty entries are dropped: "
        // a; ;b " gives a and b.
        for (const QString& name : attr("prepare").split(u';', Qt::SkipEmptyParts)) {
            if (!name.trimmed().isEmpty())
                band.prepare << name.trimmed();
        }
        band.visibleIf = condition("visibleIf");
        // Only memo and picture children are allowed, and they are kept in document order.
        while (nextElement()) {
            if (r_.name() == QLatin1String("memo"))
                band.objects.emplace_back(readMemo());
            else if (r_.name() == QLatin1String("picture"))
                band.objects.emplace_back(readPicture());
            else
                unknownElement();
        }
        return band;
    }

    // x and y default to 0 within 0 to 10000; width and height must be given and be positive.
    void readBox(double& x, double& y, double& w, double& h) {
        x = number("x", 0);
        y = number("y", 0);
        w = number("width", 0);
        h = number("height", 0);
        if (w <= 0 || h <= 0)
            fail(QStringLiteral("\"%1\" heeft geen breedte of hoogte").arg(r_.name()));
    }

    // frame lists sides separated by white space or commas, combined with a bitwise OR, and "none"
    // adds nothing. For example, "left, top" gives 1|2 = 3. An absent frame attribute gives no
    // sides.
    Frame readFrame() {
        Frame f;
        const QString sides = attr("frame").trimmed().toLower();
        for (const QString& side :
             sides.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            if (side == QLatin1String("all"))
                f.sides |= FrameAll;
            else if (side == QLatin1String("left"))
                f.sides |= FrameLeft;
            else if (side == QLatin1String("top"))
                f.sides |= FrameTop;
            else if (side == QLatin1String("right"))
                f.sides |= FrameRight;
            else if (side == QLatin1String("bottom"))
                f.sides |= FrameBottom;
            else if (side != QLatin1String("none"))
                fail(QStringLiteral("onbekende rand \"%1\"").arg(side));
        }
        f.widthMm = number("frameWidth", f.widthMm, 0, 10);
        if (has("frameColor"))
            f.color = color("frameColor");
        return f;
    }

    Memo readMemo() {
        checkAttributes({QStringLiteral("x"),          QStringLiteral("y"),
                         QStringLiteral("width"),      QStringLiteral("height"),
                         QStringLiteral("font"),       QStringLiteral("size"),
                         QStringLiteral("bold"),       QStringLiteral("italic"),
                         QStringLiteral("underline"),  QStringLiteral("color"),
                         QStringLiteral("align"),      QStringLiteral("valign"),
                         QStringLiteral("wrap"),       QStringLiteral("stretch"),
                         QStringLiteral("frame"),      QStringLiteral("frameWidth"),
                         QStringLiteral("frameColor"), QStringLiteral("fill"),
                         QStringLiteral("visibleIf"),  QStringLiteral("fillIf"),
                         QStringLiteral("fillIfColor")});
        Memo m;
        readBox(m.xMm, m.yMm, m.widthMm, m.heightMm);
        // Without a font attribute the family stays at the FontSpec default.
        if (has("font"))
            m.font.family = attr("font").trimmed();
        m.font.pointSize = number("size", m.font.pointSize, 1, 400);
        m.font.bold = boolean("bold", false);
        m.font.italic = boolean("italic", false);
        m.font.underline = boolean("underline", false);
        if (has("color"))
            m.font.color = color("color");
        // An absent align or valign gives index 0, which is Left or Top.
        m.align = static_cast<HAlign>(choice("align", {"left", "center", "right"}));
        m.valign = static_cast<VAlign>(choice("valign", {"top", "center", "bottom"}));
        m.wordWrap = boolean("wrap", true);
        m.stretch = boolean("stretch", false);
        m.frame = readFrame();
        m.fill = color("fill");
        m.visibleIf = condition("visibleIf");
        m.fillIf = condition("fillIf");
        m.fillIfColor = color("fillIfColor");
        // fillIf and fillIfColor must be given together or not at all.
        if (m.fillIf.has_value() != m.fillIfColor.isValid())
            fail(QStringLiteral("\"fillIf\" en \"fillIfColor\" horen bij elkaar"));
        // The line is taken first because readElementText moves the stream to the end tag, and
        // parseText reports its errors at the memo's start.
        const qint64 line = r_.lineNumber();
        // Child elements inside a memo are a parse error; only text is allowed.
        const QString text = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError())
            failXml();
        m.text = parseText(text, line);
        return m;
    }

    // Splits memo text into literal and name parts, with neighbouring literal characters kept in
    // one part. "Total: [sum] EUR" gives the literal "Total: ", the name sum and the literal "
    // EUR". A lone "]" stays literal.
    std::vector<TextPart> parseText(const QString& text, qint64 line) {
        std::vector<TextPart> parts;
        QString literal;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'[') {
                literal += text[i];
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == u'[') { // "[[" is a literal "["
                literal += u'[';
                ++i;
                continue;
            }
            // The name runs to the first "]". A missing "]", an empty name or a "[" inside it
            // fails: "[a[b]" gives "a[b" and is refused.
            const qsizetype close = text.indexOf(u']', i + 1);
            const QString name = close < 0 ? QString() : text.mid(i + 1, close - i - 1).trimmed();
            if (name.isEmpty() || name.contains(u'['))
                throw Bad{QStringLiteral("onvolledige naam in \"%1\"").arg(text), line};
            if (!literal.isEmpty())
                parts.push_back({false, literal});
            literal.clear();
            parts.push_back({true, name});
            // The loop's ++i then steps past the "]".
            i = close;
        }
        if (!literal.isEmpty())
            parts.push_back({false, literal});
        return parts;
    }

    Picture readPicture() {
        checkAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                         QStringLiteral("height"), QStringLiteral("file"),
                         QStringLiteral("keepAspect"), QStringLiteral("frame"),
                         QStringLiteral("frameWidth"), QStringLiteral("frameColor"),
                         QStringLiteral("visibleIf")});
        Picture p;
        readBox(p.xMm, p.yMm, p.widthMm, p.heightMm);
        p.keepAspect = boolean("keepAspect", true);
        p.frame = readFrame();
        p.visibleIf = condition("visibleIf");
        // A file attribute takes precedence: the element text is still consumed but is only
        // decoded when no file is given.
        const QString file = attr("file").trimmed();
        const QString embedded = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError())
            failXml();
        QByteArray data;
        if (!file.isEmpty()) {
            // Only files in the template's own folder: a template must not
            // make the program read elsewhere.
            if (QDir::isAbsolutePath(file) || file.contains(u'/') || file.contains(u'\\'))
                fail(
                    QStringLiteral("de afbeelding \"%1\" moet naast het sjabloon staan").arg(file));
            QFile f(QDir(baseDir_).filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                fail(QStringLiteral("de afbeelding \"%1\" ontbreekt").arg(file));
            // Picture files share the template size limit.
            if (f.size() > kMaxTemplateBytes)
                fail(QStringLiteral("de afbeelding \"%1\" is te groot").arg(file));
            data = f.readAll();
        } else {
            // Embedded pictures are Base64 text inside the element.
            data = QByteArray::fromBase64(embedded.trimmed().toLatin1());
        }
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        // The format is detected from the data itself, and only PNG and JPEG pass; empty data
        // fails here.
        const QByteArray format = reader.format();
        if (format != "png" && format != "jpeg" && format != "jpg")
            fail(QStringLiteral("de afbeelding is geen PNG of JPEG"));
        p.image = reader.read();
        if (p.image.isNull())
            fail(QStringLiteral("de afbeelding kan niet worden gelezen: %1")
                     .arg(reader.errorString()));
        return p;
    }

    // depth is 0 for a master and one more for each nested detail. An empty source means a single
    // row.
    std::unique_ptr<Group> readGroup(int depth) {
        checkAttributes({QStringLiteral("source"), QStringLiteral("newPage")});
        auto g = std::make_unique<Group>();
        g->source = attr("source").trimmed();
        g->newPage = boolean("newPage", false);
        while (nextElement()) {
            const auto name = r_.name();
            if (name == QLatin1String("header"))
                readSingle(g->header);
            else if (name == QLatin1String("band"))
                readSingle(g->band);
            else if (name == QLatin1String("footer"))
                readSingle(g->footer);
            else if (name == QLatin1String("detail")) {
                // The depth limit keeps details from nesting deeper than kMaxDetailDepth.
                if (depth >= kMaxDetailDepth)
                    fail(QStringLiteral("te veel geneste detailbanden"));
                g->children.emplace_back(readGroup(depth + 1));
            } else if (name == QLatin1String("crosstab"))
                g->children.emplace_back(readCrossTab());
            else
                unknownElement();
        }
        return g;
    }

    // Both sources are required and cell must appear exactly once. The row parts are read as
    // cross-tab parts, which need a width, while header and footer are read as normal bands.
    std::unique_ptr<CrossTab> readCrossTab() {
        checkAttributes({QStringLiteral("rows"), QStringLiteral("columns")});
        auto c = std::make_unique<CrossTab>();
        c->rowSource = attr("rows").trimmed();
        c->columnSource = attr("columns").trimmed();
        if (c->rowSource.isEmpty() || c->columnSource.isEmpty())
            fail(QStringLiteral("een kruistabel heeft een rij- en een kolombron nodig"));
        bool haveCell = false;
        while (nextElement()) {
            const auto name = r_.name();
            if (name == QLatin1String("header"))
                readSingle(c->header);
            else if (name == QLatin1String("footer"))
                readSingle(c->footer);
            else if (name == QLatin1String("rowHeader")) {
                // readSingle cannot be used here because it reads a normal band without a width,
                // so duplicates are checked by hand.
                if (c->rowHeader)
                    fail(QStringLiteral("\"rowHeader\" komt twee keer voor"));
                c->rowHeader = readBand(true);
            } else if (name == QLatin1String("rowTrailer")) {
                if (c->rowTrailer)
                    fail(QStringLiteral("\"rowTrailer\" komt twee keer voor"));
                c->rowTrailer = readBand(true);
            } else if (name == QLatin1String("cell")) {
                if (haveCell)
                    fail(QStringLiteral("\"cell\" komt twee keer voor"));
                c->cell = readBand(true);
                haveCell = true;
            } else
                unknownElement();
        }
        if (!haveCell)
            fail(QStringLiteral("een kruistabel heeft een \"cell\" nodig"));
        return c;
    }

    // The parsed bytes; read() hands them to r_.
    QByteArray xml_;
    QString fileName_;
    // The folder that picture file names are resolved in.
    QString baseDir_;
    QXmlStreamReader r_;
};

} // namespace

// The size is checked before any parsing, so an oversized buffer is never handed to the XML
// reader.
Template parseTemplate(const QByteArray& xml, const QString& fileName) {
    if (xml.size() > kMaxTemplateBytes)
        throw Error(QStringLiteral("Het rapportsjabloon %1 is te groot.").arg(quoted(fileName)));
    return Reader(xml, fileName).read();
}

// The missing-file case is checked separately so it gets its own message.
Template loadTemplate(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        throw Error(QStringLiteral("Het rapportsjabloon %1 ontbreekt.").arg(quoted(fileName)));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Het rapportsjabloon %1 kan niet worden gelezen: %2")
                        .arg(quoted(fileName), file.errorString()));
    if (file.size() > kMaxTemplateBytes)
        throw Error(QStringLiteral("Het rapportsjabloon %1 is te groot.").arg(quoted(fileName)));
    // At most one byte past the limit is read, so a file that grew after the size check still
    // fails in parseTemplate.
    return parseTemplate(file.read(kMaxTemplateBytes + 1), fileName);
}

} // namespace report
