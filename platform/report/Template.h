#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The in-memory form of a report template (see FORMAT.md). Lengths are in
// millimetres, font sizes in points.
namespace report {

struct PageSetup {
    double widthMm = 210.0;
    double heightMm = 297.0;
    double leftMm = 10.0;
    double topMm = 10.0;
    double rightMm = 10.0;
    double bottomMm = 10.0;
};

struct FontSpec {
    QString family = QStringLiteral("Liberation Sans");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct Frame {
    int sides = 0; // FrameSide bits
    double widthMm = 0.2;
    QColor color = Qt::black;

    bool operator==(const Frame&) const = default;
};

// A piece of memo text: literal text or the value of a [name].
struct TextPart {
    bool isName = false;
    QString text; // the literal, or the name without brackets
};

// "[name] op literal", "[name]" or "not [name]". No scripting: one name, one
// literal.
struct Condition {
    enum class Op { Truthy, Falsy, Eq, Ne, Lt, Le, Gt, Ge };
    QString name;
    Op op = Op::Truthy;
    QString literal;
};

struct Memo {
    double xMm = 0, yMm = 0, widthMm = 0, heightMm = 0;
    std::vector<TextPart> text;
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = false;
    Frame frame;
    QColor fill; // invalid: no fill
    std::optional<Condition> visibleIf;
    std::optional<Condition> fillIf;
    QColor fillIfColor;
};

struct Picture {
    double xMm = 0, yMm = 0, widthMm = 0, heightMm = 0;
    QImage image;
    bool keepAspect = true;
    Frame frame;
    std::optional<Condition> visibleIf;
};

using ReportObject = std::variant<Memo, Picture>;

// One band: a strip across the page, or one part of a cross-tab row.
struct Band {
    double heightMm = 0;
    double widthMm = 0;  // cross-tab parts only
    QStringList prepare; // names evaluated before anything else of the band
    std::optional<Condition> visibleIf;
    std::vector<ReportObject> objects;
    int line = 0; // where it stands in the template, for messages
};

struct Group;
struct CrossTab;
using Child = std::variant<std::unique_ptr<Group>, std::unique_ptr<CrossTab>>;

// A data band over a source with its header and footer, and the detail
// groups and cross-tabs printed for each of its rows.
struct Group {
    QString source; // empty: exactly one row
    std::optional<Band> header;
    std::optional<Band> band;
    std::optional<Band> footer;
    std::vector<Child> children;
    bool newPage = false; // every row after the first starts a new page
};

// Rows of one source by columns of another: for each row the row header, one
// cell per column and the row trailer, side by side.
struct CrossTab {
    QString rowSource;
    QString columnSource;
    std::optional<Band> header;
    std::optional<Band> rowHeader;
    Band cell;
    std::optional<Band> rowTrailer;
    std::optional<Band> footer;
};

struct Template {
    QString fileName; // for messages
    QString name;
    PageSetup page;
    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::optional<Band> pageFooter;
    std::vector<std::unique_ptr<Group>> groups; // the outer data bands, in order
    std::optional<Band> summary;
};

} // namespace report
