/*
 * Parses a filter text once into a tree of comparisons joined by and, or and not, then tests rows
 * against that tree. The tokenizer turns the whole text into tokens first. A recursive-descent
 * parser then builds the tree, with or binding loosest, then and, then not and parentheses. Each
 * comparison pairs one field with one literal. Field names are resolved to indexes and literals
 * are converted to a number or a text by the field's type at parse time, so matching a row only
 * compares. Any fault in the text throws an Error that names the whole filter.
 */
#include "Filter.h"

#include "Collation.h"
#include "Error.h"
#include "ValueText.h"

#include <vector>

namespace data {

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

// A Compare node uses field, op and either number (when numeric) or text. And and Or use left and
// right; Not uses only left.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Compare };
    Kind kind = Kind::Compare;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
    int field = -1;
    CompareOp op = CompareOp::Equal;
    bool numeric = false;
    double number = 0;
    QString text;
};

namespace {

struct Token {
    enum class Kind { End, Name, Text, Number, Op, Open, Close };
    Kind kind = Kind::End;
    QString value;
    // Index of the token's first character in the text; messages report it counted from 1.
    qsizetype position = 0;
};

class Parser {
public:
    Parser(const QString& text, const FilterFields& fields)
        : text_(text)
        , fields_(fields) {
        // The whole text is tokenized in the constructor, so a bad character throws before any
        // parsing starts.
        tokenize();
    }

    std::unique_ptr<FilterExpression::Node> parseAll() {
        auto node = parseOr();
        // The whole text must be used: a = 1 b parses a = 1 and then fails on b.
        if (peek().kind != Token::Kind::End) {
            fail(unexpected(peek()));
        }
        return node;
    }

private:
    using Node = FilterExpression::Node;

    [[noreturn]] void fail(const QString& detail) const {
        throw Error(QStringLiteral("Ongeldig filter \"%1\": %2.").arg(text_, detail));
    }

    static QString unexpected(const Token& t) {
        if (t.kind == Token::Kind::End) {
            return QStringLiteral("onverwacht einde");
        }
        return QStringLiteral("onverwacht '%1' op positie %2").arg(t.value).arg(t.position + 1);
    }

    void tokenize() {
        qsizetype i = 0;
        const qsizetype n = text_.size();
        const auto isNameStart = [](QChar c) {
            // A name starts with a letter or underscore; digits and '$' may only follow.
            return c.isLetter() || c == QLatin1Char('_');
        };
        const auto isNameChar = [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
        };
        while (i < n) {
            const QChar c = text_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.position = i;
            if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
                t.kind = c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close;
                t.value = c;
                ++i;
            } else if (c == QLatin1Char('\'')) {
                t.kind = Token::Kind::Text;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text_[i] == QLatin1Char('\'')) {
                        if (i + 1 < n && text_[i + 1] == QLatin1Char('\'')) {
                            t.value += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    t.value += text_[i++];
                }
                if (!closed) {
                    fail(QStringLiteral("tekst zonder afsluitend aanhalingsteken"));
                }
            } else if (c == QLatin1Char('[')) {
                // A bracketed name may hold spaces and any character but ']', and it is trimmed: [
                // Naam klant ] gives Naam klant.
                const qsizetype end = text_.indexOf(QLatin1Char(']'), i + 1);
                if (end < 0) {
                    fail(QStringLiteral("veldnaam zonder afsluitend ']'"));
                }
                t.kind = Token::Kind::Name;
                t.value = text_.mid(i + 1, end - i - 1).trimmed();
                i = end + 1;
            } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) &&
                                       i + 1 < n && text_[i + 1].isDigit() && expectsOperand())) {
                // A number is digits and dots after an optional sign; the dots are not checked
                // here, and parseFloat judges them later. In x = -5 the '-' follows an operator
                // and starts a number. In x -5 it follows a name, so it is an unexpected
                // character.
                t.kind = Token::Kind::Number;
                t.value += c;
                ++i;
                while (i < n && (text_[i].isDigit() || text_[i] == QLatin1Char('.'))) {
                    t.value += text_[i++];
                }
            } else if (isNameStart(c)) {
                t.kind = Token::Kind::Name;
                while (i < n && isNameChar(text_[i])) {
                    t.value += text_[i++];
                }
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
                // The operators are =, <, >, <>, <= and >=. Forms like => or =< become two Op
                // tokens and fail in parseComparison.
                t.kind = Token::Kind::Op;
                t.value = c;
                ++i;
                if (i < n && ((c == QLatin1Char('<') &&
                               (text_[i] == QLatin1Char('>') || text_[i] == QLatin1Char('='))) ||
                              (c == QLatin1Char('>') && text_[i] == QLatin1Char('=')))) {
                    t.value += text_[i++];
                }
            } else {
                fail(QStringLiteral("onverwacht teken '%1' op positie %2").arg(c).arg(i + 1));
            }
            tokens_.push_back(t);
        }
        Token end;
        // The End token at the text's length means peek() and take() always have a token to
        // return.
        end.position = n;
        tokens_.push_back(end);
    }

    // A sign starts a number only where a value may stand: after an operator, a keyword or
    // an opening parenthesis, or at the start.
    bool expectsOperand() const {
        if (tokens_.empty()) {
            return true;
        }
        const Token& last = tokens_.back();
        return last.kind == Token::Kind::Op || last.kind == Token::Kind::Open ||
               (last.kind == Token::Kind::Name && isKeyword(last));
    }

    // The check looks only at the value, so even a bracketed [and] counts as a keyword and can
    // never be a field operand.
    static bool isKeyword(const Token& t) {
        return t.kind == Token::Kind::Name &&
               (t.value.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 ||
                t.value.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0 ||
                t.value.compare(QLatin1String("not"), Qt::CaseInsensitive) == 0);
    }

    bool isWord(const Token& t, const char* word) const {
        return t.kind == Token::Kind::Name &&
               t.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    const Token& peek() const { return tokens_[pos_]; }
    // take() never steps past the End token, so taking at the end keeps returning End.
    const Token& take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    std::unique_ptr<Node> combine(Node::Kind kind, std::unique_ptr<Node> l,
                                  std::unique_ptr<Node> r) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    // Left-associative: a=1 or b=2 or c=3 becomes ((a or b) or c). Because parseAnd runs
    // underneath, a=1 or b=2 and c=3 groups the and first.
    std::unique_ptr<Node> parseOr() {
        auto node = parseAnd();
        while (isWord(peek(), "or")) {
            take();
            node = combine(Node::Kind::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> parseAnd() {
        auto node = parseFactor();
        while (isWord(peek(), "and")) {
            take();
            node = combine(Node::Kind::And, std::move(node), parseFactor());
        }
        return node;
    }

    std::unique_ptr<Node> parseFactor() {
        // not binds tighter than and, so not a=1 and b=2 negates only a=1; not may repeat.
        if (isWord(peek(), "not")) {
            take();
            return combine(Node::Kind::Not, parseFactor(), nullptr);
        }
        if (peek().kind == Token::Kind::Open) {
            take();
            auto node = parseOr();
            if (peek().kind != Token::Kind::Close) {
                fail(peek().kind == Token::Kind::End ? QStringLiteral("')' ontbreekt")
                                                     : unexpected(peek()));
            }
            take();
            return node;
        }
        return parseComparison();
    }

    bool isOperand(const Token& t) const {
        return (t.kind == Token::Kind::Name && !isKeyword(t)) || t.kind == Token::Kind::Text ||
               t.kind == Token::Kind::Number;
    }

    std::unique_ptr<Node> parseComparison() {
        // A comparison is exactly three tokens: operand, operator, operand.
        const Token first = take();
        if (!isOperand(first)) {
            fail(unexpected(first));
        }
        const Token op = take();
        if (op.kind != Token::Kind::Op) {
            fail(op.kind == Token::Kind::End
                     ? QStringLiteral("vergelijking verwacht na '%1'").arg(first.value)
                     : unexpected(op));
        }
        const Token second = take();
        if (!isOperand(second)) {
            fail(unexpected(second));
        }
        CompareOp cmp = toOp(op.value);
        const bool firstIsField = first.kind == Token::Kind::Name;
        const bool secondIsField = second.kind == Token::Kind::Name;
        // One side must be a field name and the other a literal; two names or two literals fail.
        if (firstIsField == secondIsField) {
            fail(QStringLiteral("een vergelijking heeft een veld en een waarde nodig (positie %1)")
                     .arg(first.position + 1));
        }
        const Token& name = firstIsField ? first : second;
        const Token& literal = firstIsField ? second : first;
        // A literal on the left is turned around, so 5 < x is stored as x > 5.
        if (!firstIsField) {
            cmp = mirrored(cmp);
        }
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Compare;
        node->op = cmp;
        // Unknown field names are reported here, at parse time, not when rows are matched.
        node->field = fields_.fieldIndex(name.value);
        if (node->field < 0) {
            fail(QStringLiteral("onbekend veld '%1'").arg(name.value));
        }
        setLiteral(*node, name.value, literal);
        return node;
    }

    void setLiteral(Node& node, const QString& fieldName, const Token& literal) const {
        const auto bad = [&] {
            fail(QStringLiteral("'%1' is geen geldige waarde voor veld %2")
                     .arg(literal.value, fieldName));
        };
        // For a numeric field both 5 and '5' are parsed with parseFloat. For a date or time field
        // a bare number is taken as a day serial, while quoted text goes through parseDate, or
        // parseTime for a Time field.
        switch (fields_.fieldType(node.field)) {
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::Float: {
            const auto v = text::parseFloat(literal.value);
            if (!v) {
                bad();
            }
            node.numeric = true;
            node.number = *v;
            break;
        }
        case FieldType::Date:
        case FieldType::Timestamp:
        case FieldType::Time: {
            std::optional<double> v;
            if (literal.kind == Token::Kind::Number) {
                v = text::parseFloat(literal.value);
            } else if (fields_.fieldType(node.field) == FieldType::Time) {
                v = text::parseTime(literal.value);
            } else {
                v = text::parseDate(literal.value);
            }
            if (!v) {
                bad();
            }
            node.numeric = true;
            node.number = *v;
            break;
        }
        // Text fields keep the literal as it stands, number tokens included, so x = 10 compares
        // with the text "10".
        case FieldType::String:
        case FieldType::Memo:
            node.text = literal.value;
            break;
        }
    }

    static CompareOp toOp(const QString& op) {
        if (op == QLatin1String("<>")) {
            return CompareOp::NotEqual;
        }
        if (op == QLatin1String("<")) {
            return CompareOp::Less;
        }
        if (op == QLatin1String(">")) {
            return CompareOp::Greater;
        }
        if (op == QLatin1String("<=")) {
            return CompareOp::LessEqual;
        }
        if (op == QLatin1String(">=")) {
            return CompareOp::GreaterEqual;
        }
        // Only "=" reaches this point, since the tokenizer makes no other operator.
        return CompareOp::Equal;
    }

    // Swaps the direction for a comparison whose literal came first; = and <> stay as they are.
    static CompareOp mirrored(CompareOp op) {
        switch (op) {
        case CompareOp::Less:
            return CompareOp::Greater;
        case CompareOp::Greater:
            return CompareOp::Less;
        case CompareOp::LessEqual:
            return CompareOp::GreaterEqual;
        case CompareOp::GreaterEqual:
            return CompareOp::LessEqual;
        default:
            return op;
        }
    }

    QString text_;
    const FilterFields& fields_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
};

// c is a three-way result: negative, zero or positive.
bool holds(CompareOp op, int c) {
    switch (op) {
    case CompareOp::Equal:
        return c == 0;
    case CompareOp::NotEqual:
        return c != 0;
    case CompareOp::Less:
        return c < 0;
    case CompareOp::Greater:
        return c > 0;
    case CompareOp::LessEqual:
        return c <= 0;
    case CompareOp::GreaterEqual:
        return c >= 0;
    }
    return false;
}

bool evaluate(const FilterExpression::Node& node, const FilterRow& row, bool caseInsensitive) {
    using Kind = FilterExpression::Node::Kind;
    switch (node.kind) {
    case Kind::And:
        return evaluate(*node.left, row, caseInsensitive) &&
               evaluate(*node.right, row, caseInsensitive);
    case Kind::Or:
        return evaluate(*node.left, row, caseInsensitive) ||
               evaluate(*node.right, row, caseInsensitive);
    case Kind::Not:
        return !evaluate(*node.left, row, caseInsensitive);
    case Kind::Compare:
        break;
    }
    // A null field fails every comparison, <> included. So not x = 1 holds for a row where x is
    // null.
    if (row.isNull(node.field)) {
        return false;
    }
    int c = 0;
    if (node.numeric) {
        const double v = row.number(node.field);
        // Numbers are ordered by comparison rather than subtraction. Texts go through the
        // collation, honouring the case option chosen at parse.
        c = v < node.number ? -1 : (v > node.number ? 1 : 0);
    } else {
        const QString v = row.text(node.field);
        c = caseInsensitive ? collation::compareIgnoringCase(v, node.text)
                            : collation::compare(v, node.text);
    }
    return holds(node.op, c);
}

} // namespace

FilterExpression::~FilterExpression() = default;

std::unique_ptr<FilterExpression>
FilterExpression::parse(const QString& text, const FilterFields& fields, FilterOptions options) {
    std::unique_ptr<FilterExpression> e(new FilterExpression);
    // The parser is a temporary and only its tree is kept; a parse error throws before any
    // expression is returned.
    e->root_ = Parser(text, fields).parseAll();
    e->caseInsensitive_ = options.caseInsensitive;
    return e;
}

bool FilterExpression::matches(const FilterRow& row) const {
    // Matching walks the tree that parse built, using the case option fixed at parse time.
    return evaluate(*root_, row, caseInsensitive_);
}

} // namespace data
