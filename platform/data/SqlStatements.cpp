/*
 * Builds the parameterized INSERT, UPDATE, DELETE and single-row SELECT statements that write or
 * reread one cached row, and rewrites named query parameters into positional ones. Each builder
 * walks its columns in order and pushes a value for each "?" it writes, so marks and parameters
 * stay aligned. Every identifier passes through name(). UPDATE and DELETE share one WHERE builder
 * that matches the row on all its original values.
 */
#include "SqlStatements.h"

#include "Error.h"

#include <QRegularExpression>

namespace data {
namespace {

// Quoted, an embedded double quote is doubled, so my"t becomes "my""t". Unquoted, the name is
// returned as given only when it starts with a letter and holds only letters, digits, "_" and "$";
// anything else throws an Error.
QString name(const QString& identifier, bool quoted) {
    if (quoted) {
        QString escaped = identifier;
        escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!plain.match(identifier).hasMatch()) {
        throw Error(QStringLiteral("De naam %1 kan niet zonder aanhalingstekens in een opdracht "
                                   "worden gebruikt.")
                        .arg(identifier));
    }
    return identifier;
}

// WHERE every column has its original value. Text BLOBs are compared too (the server compares
// their text with "="): a change of another user to the notes alone must be found as well.
void whereOriginal(const RowDelta& delta, bool quoted, SqlStatement& s) {
    QStringList conditions;
    for (std::size_t i = 0; i < delta.columns->size(); ++i) {
        const DeltaColumn& c = (*delta.columns)[i];
        // A null original cannot match "= ?" because null equals nothing in SQL, so it becomes "is
        // null" and takes no parameter; the parameter count can therefore be lower than the column
        // count.
        if (delta.original[i].isNull()) {
            conditions.append(name(c.name, quoted) + QStringLiteral(" is null"));
        } else {
            conditions.append(name(c.name, quoted) + QStringLiteral(" = ?"));
            s.parameters.push_back(delta.original[i]);
        }
    }
    if (!conditions.isEmpty()) {
        s.text += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    }
}

} // namespace

SqlStatement insertStatement(const QString& table, const RowDelta& delta, bool quoted) {
    SqlStatement s;
    QStringList columns;
    QStringList marks;
    for (std::size_t i = 0; i < delta.columns->size(); ++i) {
        if (delta.current[i].isNull()) {
            continue; // the database's default applies
        }
        columns.append(name((*delta.columns)[i].name, quoted));
        marks.append(QStringLiteral("?"));
        s.parameters.push_back(delta.current[i]);
    }
    // An INSERT with an empty column list is not valid SQL, so when every value is null the first
    // column is named with a null value: null columns A, B, C give "insert into T (A) values (?)"
    // with one null parameter.
    if (columns.isEmpty() && !delta.columns->empty()) {
        columns.append(name(delta.columns->front().name, quoted));
        marks.append(QStringLiteral("?"));
        s.parameters.push_back(Value());
    }
    s.text = QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(name(table, quoted), columns.join(QStringLiteral(", ")),
                      marks.join(QStringLiteral(", ")));
    return s;
}

SqlStatement updateStatement(const QString& table, const RowDelta& delta, bool quoted) {
    SqlStatement s;
    QStringList set;
    for (std::size_t i = 0; i < delta.columns->size(); ++i) {
        if (delta.changed[i]) {
            set.append(name((*delta.columns)[i].name, quoted) + QStringLiteral(" = ?"));
            s.parameters.push_back(delta.current[i]);
        }
    }
    // With no changed column the result is a default SqlStatement with empty text and no
    // parameters.
    if (set.isEmpty()) {
        return {};
    }
    s.text =
        QStringLiteral("update %1 set %2").arg(name(table, quoted), set.join(QStringLiteral(", ")));
    // The SET parameters are already pushed, so the WHERE parameters follow them in the same order
    // as their marks in the text.
    whereOriginal(delta, quoted, s);
    return s;
}

SqlStatement deleteStatement(const QString& table, const RowDelta& delta, bool quoted) {
    SqlStatement s;
    s.text = QStringLiteral("delete from %1").arg(name(table, quoted));
    whereOriginal(delta, quoted, s);
    return s;
}

SqlStatement selectRowStatement(const QString& table, const std::vector<DeltaColumn>& columns,
                                const QStringList& keyColumns, const std::vector<Value>& keyValues,
                                bool quoted) {
    SqlStatement s;
    QStringList list;
    for (const DeltaColumn& c : columns) {
        list.append(name(c.name, quoted));
    }
    QStringList conditions;
    // Key names and key values are paired by position; a null key value becomes "is null" without
    // a parameter.
    for (int i = 0; i < keyColumns.size(); ++i) {
        const Value& v = keyValues[static_cast<std::size_t>(i)];
        if (v.isNull()) {
            conditions.append(name(keyColumns[i], quoted) + QStringLiteral(" is null"));
        } else {
            conditions.append(name(keyColumns[i], quoted) + QStringLiteral(" = ?"));
            s.parameters.push_back(v);
        }
    }
    s.text = QStringLiteral("select %1 from %2 where %3")
                 .arg(list.join(QStringLiteral(", ")), name(table, quoted),
                      conditions.join(QStringLiteral(" and ")));
    return s;
}

QString positionalParameters(const QString& sql, QStringList* names) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Starts on the opening quote and copies it, then everything up to and including the matching
    // close. A doubled close, as in 'it''s', is part of the text and the scan continues. An
    // unclosed quote copies the rest of the text.
    const auto copyUntil = [&](QChar close) {
        out += sql[i++];
        while (i < n) {
            const QChar c = sql[i];
            out += c;
            ++i;
            if (c == close) {
                if (i < n && sql[i] == close) { // doubled: part of the text
                    out += sql[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            copyUntil(c);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The comment is copied up to the newline but not including it; the next pass copies
            // the newline as ordinary text. Without a newline the comment runs to the end.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') ||
                             sql[j] == QLatin1Char('$'))) {
                ++j;
            }
            names->append(sql.mid(i + 1, j - i - 1));
            out += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            names->append(QString()); // a parameter without a name
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace data
