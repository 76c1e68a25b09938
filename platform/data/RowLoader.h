#pragma once

#include "Provider.h"
#include "RowStore.h"

#include <vector>

namespace data {

// Puts the rows a provider reads into records: the reader's columns matched to the table's
// stored fields by name (without regard to case). Every stored field needs a column.
class ColumnMap {
public:
    ColumnMap(TableDef& def, const RowReader& reader);
    void fill(const RecordLayout& layout, std::byte* record, const RowReader& reader) const;

private:
    std::vector<int> columnOfField_;
};

// Fixes the layouts of a table and its nested tables.
void freezeTree(TableDef& def);

// Reads the table's rows with its provider into an empty store, and for every row the rows
// of its nested tables (one read per master row and nested table, with the master's values
// as parameters). A nested query of the form "... where COLUMN = :NAME" is not read now: the
// store reads its rows on demand (fetchDetailsOnDemand), for a block of master rows at once.
void loadTable(RowStore& store, const std::vector<ParamValue>& parameters = {});

// Reads the nested rows of one table for the master row and the following master rows
// whose rows are not read yet (a block), and marks them read.
void fetchDetailsOnDemand(RowStore& store, RowId row, int nested);

} // namespace data
