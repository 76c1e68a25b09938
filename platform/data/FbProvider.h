#pragma once

#include "Provider.h"
#include "fb/Statement.h"
#include "fb/StatementCache.h"

#include <memory>

namespace data {

// Reads a data set's rows with a query and writes its changes with parameterised statements,
// all in one transaction of the caller (the resolver never commits: the caller commits or
// rolls back, and the data set hears of it).
//
// The query may name parameters (":WERKNEMERNUMMER"); their values come from setParam() or,
// for a nested table, from the master row's fields of the same names. It may also hold "?"
// parameters, whose values are given with the text (setSql) or by setParams(), in order; they
// stay the same for every read. Statements are prepared once and kept.
class FbProvider final : public Provider {
public:
    FbProvider(fb::Transaction& transaction, const QString& sql, ProviderOptions options = {});
    ~FbProvider() override;

    // Named parameters keep the values they had under the same name; the "?" parameters take
    // `values` in order (null where none is given).
    void setSql(const QString& sql, const std::vector<Value>& values = {});
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const Value& value);
    Value param(const QString& name) const;
    // The values of the "?" parameters, in order; one for each.
    void setParams(const std::vector<Value>& values);
    fb::Transaction& transaction() const { return transaction_; }

    std::vector<Column> columns() override;
    QStringList parameterNames() override; // the named ones
    std::unique_ptr<RowReader> read(const std::vector<ParamValue>& parameters) override;
    // Reads with another query on the same transaction, its "?" parameters taking `values` in
    // order; the statement is prepared once and kept, apart from the provider's own query.
    std::unique_ptr<RowReader> readWith(const QString& sql, const std::vector<Value>& values);
    std::int64_t apply(const RowDelta& delta) override;
    std::unique_ptr<RowReader> readRow(const std::vector<DeltaColumn>& columns,
                                       const QStringList& keyColumns,
                                       const std::vector<Value>& keyValues) override;
    void whenApplyEnds(std::function<void(bool committed)> done) override;

private:
    fb::Statement& select();
    fb::Statement& prepared(const QString& text);
    QString tableName() const;

    fb::Transaction& transaction_; // not owned
    QString sql_;
    QString positionalSql_;
    QStringList names_;         // every parameter in order; empty for a "?"
    std::vector<Value> values_; // by names_
    std::unique_ptr<fb::Statement> select_;
    // The writes and read-backs: one per distinct text (which columns change, which originals
    // are null); the cache's bound keeps an unusual session from collecting them without end.
    fb::StatementCache statements_;
};

} // namespace data
