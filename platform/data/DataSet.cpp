/*
 * Keeps a cursor over rows that may be shared with other data sets. The field list (fields_) maps
 * names onto a TableDef (def_) that is frozen when the data set opens. The rows live in a
 * RowStore; a nested data set shares its master's definition tree and shows the rows held under
 * the master's current row. The rows shown are not kept up to date eagerly: refreshView rebuilds
 * the range and filter only when the store's serial or version or the settings_ counter changes,
 * and nearly every read calls it first. Edits go to a separate buffer until post writes them to
 * the store. Change notices are held back while disableCount_ is above zero.
 */
#include "DataSet.h"

#include "Collation.h"
#include "Error.h"
#include "RowLoader.h"
#include "UpdateApplier.h"

#include <algorithm>

namespace data {
namespace {

// Built once, on the first call; requireWritable, setFieldValue and noRightsText all return this
// same text.
const QString& noRightsMessage() {
    static const QString text =
        QStringLiteral("U heeft geen rechten om deze gegevens te wijzigen.");
    return text;
}

// Splits on ';', trims each piece and drops blank ones: " Naam ; ;Plaats" gives ["Naam",
// "Plaats"]. An empty string gives an empty list, so resolveFields then returns no fields.
QStringList splitNames(const QString& names) {
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty()) {
            result.append(name);
        }
    }
    return result;
}

// findRow compares only String and Memo fields as text; every other type is compared by stored
// value or as a number.
bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

// The fields a filter text may name: every field but the nested ones.
class ViewFields final : public FilterFields {
public:
    explicit ViewFields(const DataSet& dataSet)
        : dataSet_(dataSet) {}

    // Returns a position in the data set's field list (a view index), not a column index. Names
    // match without regard to case, nested fields are skipped, and no match gives -1.
    int fieldIndex(const QString& name) const override {
        for (int i = 0; i < dataSet_.fieldCount(); ++i) {
            const Field& f = dataSet_.field(i);
            if (f.kind() != FieldKind::Nested &&
                f.fieldName().compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
    // Takes a view index as returned by fieldIndex.
    FieldType fieldType(int field) const override { return dataSet_.field(field).dataType(); }

private:
    const DataSet& dataSet_;
};

} // namespace

// One row as a filter sees it.
class DataSet::RowFilter final : public FilterRow {
public:
    // Wraps one raw record for FilterExpression::matches; passesFilter builds one for each row it
    // tests.
    RowFilter(const DataSet& dataSet, const std::byte* record)
        : dataSet_(dataSet)
        , record_(record) {}

    // Data fields are read straight from the record bytes through their column index_; looked-up
    // fields go through valueOf, which searches the lookup data set.
    bool isNull(int field) const override {
        const Field& f = dataSet_.field(field);
        if (f.kind() == FieldKind::Data) {
            return dataSet_.layout().isNull(record_, f.index_);
        }
        return dataSet_.valueOf(f, record_).isNull();
    }
    double number(int field) const override {
        const Field& f = dataSet_.field(field);
        if (f.kind() == FieldKind::Data) {
            return dataSet_.layout().number(record_, f.index_);
        }
        return dataSet_.valueOf(f, record_).toDouble();
    }
    QString text(int field) const override {
        const Field& f = dataSet_.field(field);
        if (f.kind() == FieldKind::Data) {
            return dataSet_.layout().text(record_, f.index_);
        }
        return dataSet_.valueOf(f, record_).toString();
    }

private:
    const DataSet& dataSet_;
    const std::byte* record_;
};

// Starts with a fresh TableDef that is not frozen, so fields can be declared before a provider or
// a master is set.
DataSet::DataSet(QObject* parent)
    : QObject(parent)
    , def_(std::make_shared<TableDef>()) {}

// Leaves no pointers behind. The store stops calling this object, every detail drops its rows and
// its master link, and the master forgets this data set.
DataSet::~DataSet() {
    if (store_) {
        store_->detach(this);
    }
    for (DataSet* d : details_) {
        d->attachStore(nullptr);
        d->master_ = nullptr;
    }
    if (master_ != nullptr) {
        std::erase(master_->details_, this);
    }
}

// ---- Definition -------------------------------------------------------------------------

void DataSet::requireDefinable() const {
    // The TableDef is frozen from the first open onward (freezeTree). After that, columns and
    // nested tables can no longer be added or removed.
    if (def_->isFrozen()) {
        throw Error(QStringLiteral("Velden kunnen alleen worden toegevoegd of verwijderd voordat "
                                   "de gegevens voor het eerst worden geopend."));
    }
}

// Duplicates are checked against the field list without regard to case. index is a column for
// Data, a nested table for Nested, and -1 for Lookup.
Field& DataSet::makeField(FieldKind kind, int index, const QString& name) {
    if (findField(name) != nullptr) {
        throw Error(QStringLiteral("Het veld %1 bestaat al.").arg(name));
    }
    fields_.push_back(std::unique_ptr<Field>(new Field(*this, kind, index, name)));
    return *fields_.back();
}

Field& DataSet::addField(const QString& name, FieldType type, int size) {
    requireDefinable();
    // A column may already exist in def_ without a Field object, for example columns copied into a
    // nested table by setDataSetField.
    if (findField(name) != nullptr || def_->fieldIndex(name) >= 0) {
        throw Error(QStringLiteral("Het veld %1 bestaat al.").arg(name));
    }
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    def_->fields.push_back(f);
    // The new column is the last one in def_: with two columns already declared, the field gets
    // index 2.
    return makeField(FieldKind::Data, static_cast<int>(def_->fields.size()) - 1, name);
}

Field& DataSet::addLookupField(const QString& name, FieldType type, int size,
                               DataSet& lookupDataSet, const QString& keyFields,
                               const QString& lookupKeyFields, const QString& resultField) {
    // A lookup field lives only in fields_ and has no column in def_, so, unlike the other kinds,
    // it can be added after the data set has opened.
    Field& f = makeField(FieldKind::Lookup, -1, name);
    f.lookup_ = std::make_unique<Field::Lookup>();
    f.lookup_->dataSet = &lookupDataSet;
    f.lookup_->keyFields = keyFields;
    f.lookup_->lookupKeyFields = lookupKeyFields;
    f.lookup_->resultField = resultField;
    f.lookup_->type = type;
    f.lookup_->size = size;
    return f;
}

// The nested table gets a TableDef of its own, with its own provider; the field's index is its
// position in def_->nested.
Field& DataSet::addNestedField(const QString& name, std::shared_ptr<Provider> provider) {
    requireDefinable();
    NestedDef n;
    n.name = name;
    n.table = std::make_shared<TableDef>();
    n.table->provider = std::move(provider);
    def_->nested.push_back(n);
    return makeField(FieldKind::Nested, static_cast<int>(def_->nested.size()) - 1, name);
}

// Lookup fields can be removed at any time; the other kinds only before the first open. After the
// erase, every field of the same kind with a higher index moves down by one: removing column 1 of
// columns 0, 1 and 2 turns 2 into 1.
void DataSet::removeField(const QString& name) {
    const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
        return f->fieldName().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == fields_.end()) {
        throw Error(QStringLiteral("Het veld %1 bestaat niet.").arg(name));
    }
    const FieldKind kind = (*it)->kind();
    const int index = (*it)->index_;
    if (kind != FieldKind::Lookup) {
        requireDefinable();
    }
    fields_.erase(it);
    if (kind == FieldKind::Data) {
        def_->fields.erase(def_->fields.begin() + index);
    } else if (kind == FieldKind::Nested) {
        def_->nested.erase(def_->nested.begin() + index);
        // Loops over a copy because details are erased from details_ inside the loop. Details of
        // the removed nested table are unlinked, and those of later nested tables shift down.
        for (DataSet* d : std::vector<DataSet*>(details_)) {
            if (d->nestedIndex_ == index) {
                d->attachStore(nullptr);
                d->master_ = nullptr;
                std::erase(details_, d);
            } else if (d->nestedIndex_ > index) {
                --d->nestedIndex_;
            }
        }
    }
    for (auto& f : fields_) {
        if (f->kind() == kind && f->index_ > index) {
            --f->index_;
        }
    }
}

// The table's layout is fixed: fields taken from the columns get their objects, and the
// order and filter can be worked out, here and in the nested data sets.
void DataSet::definitionReady() {
    // Fields come first so that resolveSettings can resolve index and filter names against the
    // complete field list.
    addMissingFields();
    resolveSettings();
    for (DataSet* d : details_) {
        if (d->def_->isFrozen()) {
            d->definitionReady();
        }
    }
}

// A table read without declared fields takes its columns as fields, ahead of the nested and
// looked-up ones.
void DataSet::addMissingFields() {
    // For each column in order, the declared Data field with that index is moved over, or a new
    // field is made with the column's name. Fields already moved leave null pointers behind, which
    // the lambda skips.
    std::vector<std::unique_ptr<Field>> fields;
    for (std::size_t i = 0; i < def_->fields.size(); ++i) {
        const auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
            return f && f->kind() == FieldKind::Data && f->index_ == static_cast<int>(i);
        });
        if (it != fields_.end()) {
            fields.push_back(std::move(*it));
        } else {
            fields.push_back(std::unique_ptr<Field>(
                new Field(*this, FieldKind::Data, static_cast<int>(i), def_->fields[i].name)));
        }
    }
    // What is left follows the columns: lookup and nested fields, and any Data field whose index_
    // matched no column.
    for (auto& f : fields_) {
        if (f) {
            fields.push_back(std::move(f));
        }
    }
    fields_ = std::move(fields);
}

void DataSet::setProvider(std::shared_ptr<Provider> provider) {
    def_->provider = std::move(provider);
}

Provider* DataSet::provider() const {
    return def_->provider.get();
}

// Links this data set to master's nested field. Its own rows are dropped first, because def_ is
// about to be replaced.
void DataSet::setDataSetField(DataSet& master, const QString& nestedField) {
    const int n = master.def_->nestedIndex(nestedField);
    if (n < 0) {
        throw Error(QStringLiteral("Het veld %1 bevat geen geneste gegevens.").arg(nestedField));
    }
    close();
    attachStore(nullptr);
    auto table = master.def_->nested[static_cast<std::size_t>(n)].table;
    // Only an empty table that is not yet frozen takes over the detail's declared columns;
    // otherwise the nested table's own columns stand.
    if (table->fields.empty() && !table->isFrozen()) {
        table->fields = def_->fields; // fields declared before the link define the detail table
    }
    def_ = std::move(table);
    // Data fields are mapped to the new table by name; a name the table lacks gets index -1.
    for (auto& f : fields_) {
        if (f->kind() == FieldKind::Data) {
            f->index_ = def_->fieldIndex(f->fieldName());
        }
    }
    // Unlinked from any earlier master, so that only one master lists this data set.
    if (master_ != nullptr) {
        std::erase(master_->details_, this);
    }
    master_ = &master;
    nestedIndex_ = n;
    master.details_.push_back(this);
    // The master has already opened, so the table's layout is fixed and fields and settings can be
    // worked out right away.
    if (def_->isFrozen()) {
        definitionReady();
    }
}

// ---- Opening ----------------------------------------------------------------------------

bool DataSet::isActive() const {
    // A nested data set is active exactly when the top of its master chain is.
    return master_ != nullptr ? master_->isActive() : active_;
}

DataSetState DataSet::state() const {
    if (!isActive()) {
        return DataSetState::Inactive;
    }
    // A nested data set can keep state_ Inactive while its master is open; it then reports Browse.
    return state_ == DataSetState::Inactive ? DataSetState::Browse : state_;
}

// The tree is frozen and the fields resolved before the store is built from def_. The store is
// attached only after it has been filled and marked fetched. If loadTable throws, active_ stays
// false and the local store is dropped, but the definition stays frozen.
void DataSet::open() {
    if (master_ != nullptr) {
        master_->open(); // nested rows come with their master
        return;
    }
    if (active_) {
        return;
    }
    if (!def_->provider) {
        throw Error(QStringLiteral("Er is geen gegevensbron ingesteld."));
    }
    freezeTree(*def_);
    definitionReady();
    auto store = std::make_shared<RowStore>(def_);
    loadTable(*store);
    store->fetchDone();
    active_ = true;
    state_ = DataSetState::Browse;
    attachStore(std::move(store));
    notifyState();
    notifyData(nullptr);
    notifyDetails();
}

// Does nothing for a nested data set. A pending edit is thrown away without being posted.
void DataSet::close() {
    if (master_ != nullptr || !active_) {
        return;
    }
    editBuffer_ = RecordBuffer();
    modified_ = false;
    active_ = false;
    state_ = DataSetState::Inactive;
    attachStore(nullptr);
    notifyState();
    notifyData(nullptr);
    notifyDetails();
}

// Always reloads the top store of the master chain, even when called on a nested data set, and
// refuses while unsaved changes exist.
void DataSet::refresh() {
    requireActive();
    checkBrowseMode();
    DataSet* top = this;
    while (top->master_ != nullptr) {
        top = top->master_;
    }
    const std::shared_ptr<RowStore> root = top->store_;
    if (!root) {
        return;
    }
    if (root->changeCount() > 0) {
        throw Error(QStringLiteral("Er zijn nog wijzigingen die niet zijn opgeslagen; de "
                                   "gegevens kunnen niet worden ververst."));
    }
    // Come back to the same row when the table has a key.
    std::vector<int> keyFields;
    std::vector<Value> keyValues;
    // Brings current_ up to date before the key values are read from it. Key values are kept only
    // when this is the top data set, its provider names key fields, and a row is current.
    refreshView();
    if (top == this && def_->provider && current_ != kNoRow) {
        for (const QString& k : def_->provider->options().keyFields) {
            const int f = def_->fieldIndex(k);
            if (f >= 0) {
                keyFields.push_back(f);
                keyValues.push_back(layout().value(store_->record(current_), f));
            }
        }
    }
    // If loading fails, the store is left empty but marked fetched, and the error is passed on.
    root->clear();
    try {
        loadTable(*root);
    } catch (...) {
        root->clear();
        root->fetchDone();
        throw;
    }
    root->fetchDone();
    // keyFields holds column numbers but findRow takes view indices, so each column is mapped to
    // the field that shows it. For example, a key Id in column 0 with value 42 brings the cursor
    // back to the reloaded row whose Id is 42.
    if (!keyFields.empty()) {
        std::vector<int> viewFields;
        for (int f : keyFields) {
            for (int i = 0; i < fieldCount(); ++i) {
                if (field(i).kind() == FieldKind::Data && field(i).index_ == f) {
                    viewFields.push_back(i);
                }
            }
        }
        refreshView();
        const RowId row = findRow(viewFields, keyValues, {});
        if (row != kNoRow) {
            moveTo(row, false, false);
            return;
        }
    }
    first();
}

// Kept in the shared TableDef, so data sets with the same def_ (clones) change along.
void DataSet::setReadOnly(bool readOnly) {
    if (def_->readOnly != readOnly) {
        def_->readOnly = readOnly;
        notifyState(); // controls show themselves read-only or editable
    }
}

bool DataSet::isReadOnly() const {
    return def_->readOnly;
}

void DataSet::requireActive() const {
    if (!isActive()) {
        throw Error(QStringLiteral("De gegevens zijn niet geopend."));
    }
}

const QString& DataSet::noRightsText() {
    return noRightsMessage();
}

void DataSet::requireWritable() const {
    if (isReadOnly()) {
        throw Error(noRightsMessage());
    }
}

// Before this is true, names cannot be resolved; setIndexFieldNames and setFilter then only store
// their text, and resolveSettings resolves it later.
bool DataSet::fieldsKnown() const {
    return def_->isFrozen() || !def_->fields.empty();
}

// Index names must be stored columns; the filter is parsed only for text that is not blank. A
// parse or name error thrown here propagates out of open.
void DataSet::resolveSettings() {
    indexFields_ = resolveFields(indexFieldNames_, true);
    filterExpression_ =
        filterText_.trimmed().isEmpty()
            ? nullptr
            : FilterExpression::parse(filterText_, ViewFields(*this), filterOptions_);
}

// With storedOnly, the result is column numbers and only Data fields are allowed. Otherwise it is
// positions in fields_, and any field but a nested one is allowed. An unknown name throws.
std::vector<int> DataSet::resolveFields(const QString& names, bool storedOnly) const {
    std::vector<int> result;
    for (const QString& name : splitNames(names)) {
        const Field* f = findField(name);
        if (f == nullptr) {
            throw Error(QStringLiteral("Het veld %1 bestaat niet.").arg(name));
        }
        if (storedOnly) {
            if (f->kind() != FieldKind::Data) {
                throw Error(QStringLiteral("Op het veld %1 kan niet worden gesorteerd.").arg(name));
            }
            result.push_back(f->index_);
        } else {
            if (f->kind() == FieldKind::Nested) {
                throw Error(QStringLiteral("In het veld %1 kan niet worden gezocht.").arg(name));
            }
            result.push_back(
                static_cast<int>(std::find_if(fields_.begin(), fields_.end(),
                                              [&](const auto& p) { return p.get() == f; }) -
                                 fields_.begin()));
        }
    }
    return result;
}

// Attaching the store that is already attached changes nothing, so the cursor keeps its row.
void DataSet::attachStore(std::shared_ptr<RowStore> store) {
    if (store == store_) {
        return;
    }
    if (store_) {
        store_->detach(this);
    }
    order_.reset();
    store_ = std::move(store);
    if (store_) {
        store_->attach(this);
        // The order is built for the current index fields; seenSerial_ matches the new store from
        // the start.
        order_ = store_->order(indexFields_);
        seenSerial_ = store_->serial();
    }
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        editBuffer_ = RecordBuffer(); // the record being edited belonged to the rows left
        modified_ = false;
        state_ = DataSetState::Browse;
    }
    // The cursor starts over. A null seenStore_ makes the next refreshView recompute the range and
    // filter for this store.
    current_ = kNoRow;
    bof_ = true;
    eof_ = true;
    seenStore_ = nullptr;
}

// A nested data set shows the rows of its master's current row.
void DataSet::syncMaster() const {
    if (master_ == nullptr) {
        return;
    }
    auto self = const_cast<DataSet*>(this);
    std::shared_ptr<RowStore> wanted =
        master_->isActive() ? master_->detailStore(nestedIndex_, false) : nullptr;
    if (wanted != store_) {
        self->attachStore(std::move(wanted));
    }
}

// The master's view is refreshed first so that current_ is up to date. While the master inserts,
// its new row is not in the store yet, so there is no nested store. With create set, ensureDetail
// makes an empty store for the first nested row.
std::shared_ptr<RowStore> DataSet::detailStore(int nested, bool create) {
    refreshView();
    if (!store_ || current_ == kNoRow || state_ == DataSetState::Insert) {
        return nullptr;
    }
    std::shared_ptr<RowStore> rows = store_->fetchDetail(current_, nested);
    return create && !rows ? store_->ensureDetail(current_, nested) : rows;
}

// Bumping settings_ makes the next refreshView rebuild the range and filter even when the store
// has not changed.
void DataSet::changeSettings() {
    ++settings_;
    notifyData(nullptr);
    notifyDetails();
}

// ---- Fields -----------------------------------------------------------------------------

Field* DataSet::findField(const QString& name) const {
    // Asked for every value a report shows: names of another length are passed over
    // before any comparison without regard to case.
    const qsizetype length = name.size();
    for (const auto& f : fields_) {
        const QString& fieldName = f->fieldName();
        if (fieldName.size() == length &&
            (fieldName == name || fieldName.compare(name, Qt::CaseInsensitive) == 0)) {
            // The size test skips most names cheaply; an exact match avoids the comparison that
            // ignores case.
            return f.get();
        }
    }
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const {
    Field* f = findField(name);
    if (f == nullptr) {
        throw Error(QStringLiteral("Het veld %1 bestaat niet.").arg(name));
    }
    return *f;
}

// The order of tests matters. During a filter callback the row under test is the active record, so
// fieldValue in the callback reads that row. Next comes the edit buffer, then the current row.
const std::byte* DataSet::activeRecord() const {
    if (filterRow_ != kNoRow) {
        return store_->record(filterRow_);
    }
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        return editBuffer_.data();
    }
    if (!isActive()) {
        return nullptr;
    }
    refreshView();
    return current_ != kNoRow ? store_->record(current_) : nullptr;
}

// A null record, as when there is no current row, gives a null Value for every kind of field.
Value DataSet::valueOf(const Field& field, const std::byte* record) const {
    if (record == nullptr) {
        return {};
    }
    switch (field.kind()) {
    case FieldKind::Data:
        return layout().value(record, field.index_);
    case FieldKind::Lookup: {
        const Field::Lookup& l = *field.lookup_;
        if (l.dataSet == nullptr || !l.dataSet->isActive()) {
            return {};
        }
        std::vector<Value> keys;
        // The key names are resolved on every call and must be stored columns. Their values are
        // read from this record and searched for in the lookup data set; an inactive lookup set
        // gives null.
        for (int f : resolveFields(l.keyFields, true)) {
            keys.push_back(layout().value(record, f));
        }
        return l.dataSet->lookup(l.lookupKeyFields, keys, l.resultField);
    }
    case FieldKind::Nested:
        break;
    }
    return {};
}

Value DataSet::fieldValue(const Field& field) const {
    return valueOf(field, activeRecord());
}

// Checks run in this order: the data set is read-only, then the field cannot be written, then no
// edit is open. The value goes only into the edit buffer; the store changes at post.
void DataSet::setFieldValue(Field& field, const Value& value) {
    if (isReadOnly()) {
        throw Error(noRightsMessage());
    }
    if (field.kind() != FieldKind::Data || field.isReadOnly()) {
        throw Error(
            QStringLiteral("Het veld %1 kan niet worden gewijzigd.").arg(field.fieldName()));
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
        throw Error(QStringLiteral("De gegevens zijn niet in bewerk- of invoegmodus."));
    }
    layout().setValue(editBuffer_.data(), field.index_, value);
    // Set even when the new value equals the old one; post still writes nothing if the buffer
    // matches the stored record.
    modified_ = true;
    notifyData(&field);
}

// ---- The rows shown ---------------------------------------------------------------------

bool DataSet::filterActive() const {
    // Switching filtering on has no effect until either filter text has been parsed or a callback
    // has been set.
    return filtered_ && (filterExpression_ || filterCallback_);
}

// The callback runs only for rows that pass the expression. The Reset guard puts filterRow_ back
// to kNoRow even when the callback throws.
bool DataSet::passesFilter(RowId row) const {
    const std::byte* record = store_->record(row);
    if (filterExpression_ && !filterExpression_->matches(RowFilter(*this, record))) {
        return false;
    }
    if (filterCallback_) {
        filterRow_ = row;
        struct Reset {
            RowId& row;
            ~Reset() { row = kNoRow; }
        } reset{filterRow_};
        return filterCallback_(const_cast<DataSet&>(*this));
    }
    return true;
}

// Cached view state: the store, its serial (rows read again), its version (rows changed) and
// settings_. Nothing is recomputed while all four are unchanged.
void DataSet::refreshView() const {
    syncMaster();
    if (!store_) {
        current_ = kNoRow;
        bof_ = true;
        eof_ = true;
        return;
    }
    if (seenStore_ != store_.get() || seenSerial_ != store_->serial() ||
        seenVersion_ != store_->version() || seenSettings_ != settings_) {
        if (seenSerial_ != store_->serial()) {
            current_ = kNoRow; // the rows were read again: old row numbers mean nothing
        }
        // Noted first: a filter callback that asks the data set something finds it current.
        const std::uint64_t settingsBefore = seenSettings_;
        seenStore_ = store_.get();
        seenSerial_ = store_->serial();
        seenVersion_ = store_->version();
        seenSettings_ = settings_;
        rangeLow_ = 0;
        rangeHigh_ = order_->size();
        // A range bounds the first start.size() and end.size() index fields. If the end lies
        // before the start, the max leaves rangeHigh_ equal to rangeLow_, which gives an empty
        // view: start "B" with end "A" shows nothing.
        if (range_.active) {
            rangeLow_ = order_->lowerBoundKey(range_.startProbe.data(),
                                              static_cast<int>(range_.start.size()));
            rangeHigh_ =
                std::max(rangeLow_, order_->upperBoundKey(range_.endProbe.data(),
                                                          static_cast<int>(range_.end.size())));
        }
        // Rows are collected in the order's sequence, so filteredRows_ stays sorted by order_ and
        // can be binary searched.
        if (filterActive()) {
            filteredRows_.clear();
            order_->forEach(rangeLow_, rangeHigh_, [&](RowId r) {
                if (passesFilter(r)) {
                    filteredRows_.push_back(r);
                }
            });
        }
        std::size_t index = 0;
        const bool visible = current_ != kNoRow && visibleIndexOf(current_, &index);
        if (visible && settingsBefore != settings_) {
            // Another order, range or filter: the row stays current, and where it now stands
            // decides whether there is a row before or after it.
            bof_ = index == 0;
            eof_ = index + 1 == visibleCount();
        }
        if (current_ != kNoRow && !visible) {
            // The current row left the rows shown (deleted, filtered out, out of range):
            // the cursor takes the row that now stands in its place.
            const std::size_t count = visibleCount();
            index = visibleLowerBound(current_);
            if (index < count) {
                current_ = visibleAt(index);
                eof_ = false;
            } else if (count > 0) {
                current_ = visibleAt(count - 1);
                eof_ = true;
            } else {
                current_ = kNoRow;
            }
        }
    }
    // With no current row (new store, rows read again, or every row gone), the cursor takes the
    // first visible row; bof is set, and eof only when nothing is visible.
    if (current_ == kNoRow) {
        const std::size_t count = visibleCount();
        current_ = count > 0 ? visibleAt(0) : kNoRow;
        bof_ = true;
        eof_ = count == 0;
    }
}

std::size_t DataSet::visibleCount() const {
    if (!store_) {
        return 0;
    }
    // Without a filter, the visible rows are the positions rangeLow_ up to but not including
    // rangeHigh_ in order_.
    return filterActive() ? filteredRows_.size() : rangeHigh_ - rangeLow_;
}

// index must be below visibleCount().
RowId DataSet::visibleAt(std::size_t index) const {
    return filterActive() ? filteredRows_[index] : order_->at(rangeLow_ + index);
}

// Row numbers at or beyond the store's size are rejected, as with a bookmark into rows that were
// read again. The hint from the last lookup or move is checked against visibleAt before it is
// trusted, so a stale hint only costs a search.
bool DataSet::visibleIndexOf(RowId row, std::size_t* index) const {
    if (!store_ || row >= store_->size()) {
        return false;
    }
    if (row == hintRow_ && hintIndex_ < visibleCount() && visibleAt(hintIndex_) == row) {
        *index = hintIndex_;
        return true;
    }
    if (!searchVisibleIndex(row, index)) {
        return false;
    }
    hintRow_ = row;
    hintIndex_ = *index;
    return true;
}

// Filtered rows are binary searched with the order's comparison, and the row found must be this
// exact row. Without a filter, the row's position in the order must fall inside the range.
bool DataSet::searchVisibleIndex(RowId row, std::size_t* index) const {
    if (filterActive()) {
        const auto it =
            std::lower_bound(filteredRows_.begin(), filteredRows_.end(), row,
                             [this](RowId a, RowId b) { return order_->compareRows(a, b) < 0; });
        if (it == filteredRows_.end() || *it != row) {
            return false;
        }
        *index = static_cast<std::size_t>(it - filteredRows_.begin());
        return true;
    }
    const std::size_t p = order_->find(row);
    if (p == OrderIndex::npos || p < rangeLow_ || p >= rangeHigh_) {
        return false;
    }
    *index = p - rangeLow_;
    return true;
}

// Gives where the row would stand among the visible rows, always from 0 up to the visible count.
// refreshView uses it to choose a replacement row.
std::size_t DataSet::visibleLowerBound(RowId row) const {
    if (filterActive()) {
        return static_cast<std::size_t>(
            std::lower_bound(filteredRows_.begin(), filteredRows_.end(), row,
                             [this](RowId a, RowId b) { return order_->compareRows(a, b) < 0; }) -
            filteredRows_.begin());
    }
    const std::size_t p = std::clamp(order_->lowerBound(row), rangeLow_, rangeHigh_);
    return p - rangeLow_;
}

// values follow viewFields one for one. With no store or no fields, the result is kNoRow; when the
// counts differ, an error is thrown.
RowId DataSet::findRow(const std::vector<int>& viewFields, const std::vector<Value>& values,
                       LocateOptions options) const {
    if (!store_ || viewFields.empty()) {
        return kNoRow;
    }
    if (values.size() != viewFields.size()) {
        throw Error(QStringLiteral("Er zijn %1 zoekwaarden voor %2 velden.")
                        .arg(values.size())
                        .arg(viewFields.size()));
    }
    // The values in the fields' own types.
    RecordBuffer probe(layout());
    // Binary search is possible only when the fields are the first index fields in their order and
    // are all stored columns, and text is matched exactly and in full. With the order
    // "Naam;Plaats", an exact Naam search qualifies; Plaats alone or a partial Naam does not.
    bool leadingKeys = viewFields.size() <= indexFields_.size();
    for (std::size_t i = 0; i < viewFields.size(); ++i) {
        const Field& f = field(viewFields[i]);
        if (f.kind() == FieldKind::Data) {
            layout().setValue(probe.data(), f.index_, values[i]);
        }
        leadingKeys = leadingKeys && f.kind() == FieldKind::Data && f.index_ == indexFields_[i] &&
                      (!isText(f.dataType()) || (!options.caseInsensitive && !options.partialKey));
    }
    const std::size_t count = visibleCount();
    if (leadingKeys) {
        // The fields lead the order: the first match is found by binary search.
        const int n = static_cast<int>(viewFields.size());
        std::size_t index = 0;
        if (filterActive()) {
            index = static_cast<std::size_t>(
                std::partition_point(
                    filteredRows_.begin(), filteredRows_.end(),
                    [&](RowId r) { return order_->compareKey(r, probe.data(), n) < 0; }) -
                filteredRows_.begin());
        } else {
            index = std::clamp(order_->lowerBoundKey(probe.data(), n), rangeLow_, rangeHigh_) -
                    rangeLow_;
        }
        // The binary search gives the first row not below the probe; it is a hit only when all n
        // key fields compare equal.
        if (index < count && order_->compareKey(visibleAt(index), probe.data(), n) == 0) {
            return visibleAt(index);
        }
        return kNoRow;
    }
    // Stored non-text fields are compared with the probe's converted value. For the rest, null
    // matches only null, non-text lookup values are compared as numbers, and stored text is
    // compared with the probe's text after conversion.
    const auto matches = [&](RowId row) {
        const std::byte* record = store_->record(row);
        for (std::size_t i = 0; i < viewFields.size(); ++i) {
            const Field& f = field(viewFields[i]);
            const Value& wanted = values[i];
            if (f.kind() == FieldKind::Data && !isText(f.dataType())) {
                if (!layout().equal(record, probe.data(), f.index_)) {
                    return false;
                }
                continue;
            }
            const Value have = valueOf(f, record);
            if (wanted.isNull() || have.isNull()) {
                if (wanted.isNull() != have.isNull()) {
                    return false;
                }
                continue;
            }
            if (!isText(f.dataType())) {
                if (have.toDouble() != wanted.toDouble()) {
                    return false;
                }
                continue;
            }
            const QString a = have.toString();
            const QString b = f.kind() == FieldKind::Data ? layout().text(probe.data(), f.index_)
                                                          : wanted.toString();
            const bool ok =
                options.partialKey
                    ? collation::startsWith(a, b, options.caseInsensitive)
                    : (options.caseInsensitive ? collation::equalsIgnoringCase(a, b) : a == b);
            if (!ok) {
                return false;
            }
        }
        return true;
    };
    // Scans in visible order, so the first visible match is returned.
    for (std::size_t i = 0; i < count; ++i) {
        const RowId row = visibleAt(i);
        if (matches(row)) {
            return row;
        }
    }
    return kNoRow;
}

// ---- Navigation -------------------------------------------------------------------------

void DataSet::moveTo(RowId row, bool bof, bool eof) {
    const bool moved = row != current_;
    current_ = row;
    bof_ = bof;
    eof_ = eof;
    if (moved) {
        notifyData(nullptr);
        notifyDetails();
    }
}

// Sets the hint so that the next visibleIndexOf for this row needs no search.
void DataSet::moveToIndex(std::size_t index, bool bof) {
    const RowId row = visibleAt(index);
    hintRow_ = row;
    hintIndex_ = index;
    moveTo(row, bof, false);
}

// Counts pending edits in nested data sets at any depth.
bool DataSet::isEditing() const {
    return state_ == DataSetState::Edit || state_ == DataSetState::Insert ||
           std::any_of(details_.begin(), details_.end(),
                       [](const DataSet* d) { return d->isEditing(); });
}

// Details are finished first, so their rows are posted before the master's row moves. A post that
// throws, such as for a required field, stops the navigation that called this.
void DataSet::checkBrowseMode() {
    for (DataSet* d : std::vector<DataSet*>(details_)) {
        d->checkBrowseMode();
    }
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        updateRecord();
        if (modified_) {
            post();
        } else {
            cancel();
        }
    }
}

// Like every move, finishes a pending edit and refreshes the view before it moves.
void DataSet::first() {
    requireActive();
    checkBrowseMode();
    refreshView();
    if (visibleCount() > 0) {
        moveToIndex(0, true);
    } else {
        moveTo(kNoRow, true, true);
    }
}

void DataSet::last() {
    requireActive();
    checkBrowseMode();
    refreshView();
    const std::size_t count = visibleCount();
    // eof is always set here; bof only when there are no rows.
    moveTo(count > 0 ? visibleAt(count - 1) : kNoRow, count == 0, true);
}

// At the last row the cursor stays and eof is set, so a loop that calls next until eof visits each
// row once. A current row that is no longer visible only sets eof.
void DataSet::next() {
    requireActive();
    checkBrowseMode();
    refreshView();
    std::size_t index = 0;
    if (current_ == kNoRow || !visibleIndexOf(current_, &index)) {
        eof_ = true;
        return;
    }
    if (index + 1 < visibleCount()) {
        moveToIndex(index + 1);
    } else {
        eof_ = true;
    }
}

// Mirrors next: at the first row the cursor stays and bof is set.
void DataSet::prior() {
    requireActive();
    checkBrowseMode();
    refreshView();
    std::size_t index = 0;
    if (current_ == kNoRow || !visibleIndexOf(current_, &index)) {
        bof_ = true;
        return;
    }
    if (index > 0) {
        moveToIndex(index - 1);
    } else {
        bof_ = true;
    }
}

bool DataSet::bof() const {
    if (!isActive()) {
        return true;
    }
    refreshView();
    return bof_;
}

bool DataSet::eof() const {
    if (!isActive()) {
        return true;
    }
    refreshView();
    return eof_;
}

// A row being inserted counts, so an insert into an empty view is not empty.
bool DataSet::isEmpty() const {
    return recordCount() == 0 && state_ != DataSetState::Insert;
}

int DataSet::recordCount() const {
    if (!isActive()) {
        return 0;
    }
    refreshView();
    return static_cast<int>(visibleCount());
}

// Counts from 1; gives 0 when inactive, while inserting, or when the current row is not visible.
int DataSet::recNo() const {
    if (!isActive() || state_ == DataSetState::Insert) {
        return 0;
    }
    refreshView();
    std::size_t index = 0;
    return current_ != kNoRow && visibleIndexOf(current_, &index) ? static_cast<int>(index) + 1 : 0;
}

void DataSet::setRecNo(int recNo) {
    requireActive();
    checkBrowseMode();
    refreshView();
    const auto count = static_cast<int>(visibleCount());
    if (count == 0) {
        return;
    }
    // Clamped into the visible rows: 0 or -5 goes to row 1, and 20 with 12 rows goes to row 12.
    const int n = std::clamp(recNo, 1, count);
    moveTo(visibleAt(static_cast<std::size_t>(n - 1)), false, false);
}

// Reads the row at recNo (from 1) without moving the cursor; a field of another data set, or a row
// out of range, gives null.
Value DataSet::valueAt(int recNo, const Field& field) const {
    if (!isActive() || &field.dataSet() != this || recNo < 1) {
        return {};
    }
    refreshView();
    if (static_cast<std::size_t>(recNo) > visibleCount()) {
        return {};
    }
    return valueOf(field, store_->record(visibleAt(static_cast<std::size_t>(recNo - 1))));
}

Bookmark DataSet::bookmarkAt(int recNo) const {
    if (!isActive() || recNo < 1) {
        return {};
    }
    refreshView();
    if (!store_ || static_cast<std::size_t>(recNo) > visibleCount()) {
        return {};
    }
    // The store's serial goes into the bookmark, so a bookmark taken before the rows were read
    // again is rejected.
    return Bookmark{store_->serial(), visibleAt(static_cast<std::size_t>(recNo - 1))};
}

Bookmark DataSet::bookmark() const {
    if (!isActive()) {
        return {};
    }
    refreshView();
    return store_ ? Bookmark{store_->serial(), current_} : Bookmark{};
}

// The row must still be visible: a row that has been filtered out or fallen out of the range fails
// as well.
bool DataSet::bookmarkValid(const Bookmark& bookmark) const {
    if (!isActive()) {
        return false;
    }
    refreshView();
    std::size_t index = 0;
    return store_ && !bookmark.isNull() && bookmark.store == store_->serial() &&
           visibleIndexOf(bookmark.row, &index);
}

// Pending edits are finished before the check, because posting them can change which rows are
// visible.
void DataSet::gotoBookmark(const Bookmark& bookmark) {
    requireActive();
    checkBrowseMode();
    if (!bookmarkValid(bookmark)) {
        throw Error(QStringLiteral("De bladwijzer verwijst naar een record dat er niet meer is."));
    }
    moveTo(bookmark.row, false, false);
}

// Looked-up fields may be searched; on a miss the cursor stays where it was.
bool DataSet::locate(const QString& fields, const std::vector<Value>& values,
                     LocateOptions options) {
    requireActive();
    checkBrowseMode();
    refreshView();
    const RowId row = findRow(resolveFields(fields, false), values, options);
    if (row == kNoRow) {
        return false;
    }
    moveTo(row, false, false);
    return true;
}

// Never moves the cursor. The key match is exact and case-sensitive, and the result field may be
// of any kind.
Value DataSet::lookup(const QString& keyFields, const std::vector<Value>& values,
                      const QString& resultField) const {
    if (!isActive()) {
        return {};
    }
    refreshView();
    const RowId row = findRow(resolveFields(keyFields, false), values, {});
    if (row == kNoRow) {
        return {};
    }
    return valueOf(fieldByName(resultField), store_->record(row));
}

// ---- Editing ----------------------------------------------------------------------------

void DataSet::edit() {
    // Does nothing if an edit is already open; with no rows, it starts an insert instead.
    requireActive();
    requireWritable();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        return;
    }
    refreshView();
    if (current_ == kNoRow) {
        append(); // nothing to edit yet: the first record is entered
        return;
    }
    // The buffer is a copy: the stored record stays as it was until post.
    editBuffer_ = RecordBuffer(layout(), store_->record(current_));
    state_ = DataSetState::Edit;
    modified_ = false;
    notifyState();
    if (afterEdit_) {
        afterEdit_(*this);
    }
}

// insert and append behave the same: where the new row stands follows from the order once it is
// posted.
void DataSet::insert() {
    initInsert();
}

void DataSet::append() {
    initInsert();
}

// A master row must exist before rows can be nested in it.
void DataSet::postOrCancelForDetail() {
    // A master row being inserted is posted so the detail has a stored row to belong to, because
    // detailStore gives nothing during Insert.
    if (state_ == DataSetState::Insert) {
        post();
    } else if (state_ == DataSetState::Edit) {
        modified_ ? post() : cancel();
    }
}

void DataSet::initInsert() {
    requireActive();
    requireWritable();
    checkBrowseMode();
    // For a nested data set, the master row is finished and its nested store is created if needed.
    // Attaching that store resets the cursor, which is why refreshView follows.
    if (master_ != nullptr) {
        master_->postOrCancelForDetail();
        auto rows = master_->detailStore(nestedIndex_, true);
        if (!rows) {
            throw Error(QStringLiteral("Er is geen hoofdrecord waar deze gegevens bij horen."));
        }
        attachStore(std::move(rows));
    }
    refreshView();
    // The row to return to if the insert is cancelled.
    insertAnchor_ = current_;
    RecordBuffer record(layout());
    for (std::size_t i = 0; i < def_->fields.size(); ++i) {
        if (!def_->fields[i].defaultValue.isNull()) {
            layout().setValue(record.data(), static_cast<int>(i), def_->fields[i].defaultValue);
        }
    }
    if (master_ != nullptr) {
        // A nested row carries its master's key.
        const std::byte* masterRecord = master_->store_->record(master_->current_);
        // Fields named as provider parameters take the master's values when both tables have a
        // column of that name.
        for (const QString& name :
             def_->provider ? def_->provider->parameterNames() : QStringList()) {
            const int df = def_->fieldIndex(name);
            const int mf = master_->def_->fieldIndex(name);
            if (df >= 0 && mf >= 0) {
                layout().setValue(record.data(), df, master_->layout().value(masterRecord, mf));
            }
        }
    }
    editBuffer_ = std::move(record);
    state_ = DataSetState::Insert;
    modified_ = false;
    notifyState();
    notifyData(nullptr);
    // The nested sets now belong to a row that has none yet: they show empty.
    notifyDetails();
    if (afterInsert_) {
        afterInsert_(*this);
    }
}

// updateRecord comes first, so typed text reaches the buffer before beforePost_ and the
// required-field check.
void DataSet::post() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
        return;
    }
    updateRecord();
    if (beforePost_) {
        beforePost_(*this);
    }
    for (std::size_t i = 0; i < def_->fields.size(); ++i) {
        const FieldDef& f = def_->fields[i];
        // The error leaves the edit open, so the value can still be entered.
        if (f.required && layout().isNull(editBuffer_.data(), static_cast<int>(i))) {
            throw Error(QStringLiteral("Het veld %1 moet een waarde hebben.")
                            .arg(f.displayLabel.isEmpty() ? f.name : f.displayLabel));
        }
    }
    if (state_ == DataSetState::Edit) {
        // An unchanged buffer is not written to the store at all.
        if (!layout().equalRecords(editBuffer_.data(), store_->record(current_))) {
            store_->update(current_, editBuffer_.data());
        }
    } else {
        // The cursor moves to the store's new row.
        current_ = store_->insert(editBuffer_.data());
    }
    editBuffer_ = RecordBuffer();
    state_ = DataSetState::Browse;
    modified_ = false;
    bof_ = false;
    eof_ = false;
    notifyState();
    notifyData(nullptr);
    notifyDetails();
    if (afterPost_) {
        afterPost_(*this);
    }
}

// Touches only the buffer. An insert returns to the row that was current before it; an edit stays
// on its row.
void DataSet::cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) {
        return;
    }
    if (state_ == DataSetState::Insert) {
        current_ = insertAnchor_;
    }
    editBuffer_ = RecordBuffer();
    state_ = DataSetState::Browse;
    modified_ = false;
    notifyState();
    notifyData(nullptr);
    notifyDetails();
}

void DataSet::remove() {
    requireActive();
    requireWritable();
    // An unposted insert is simply cancelled; an open edit is dropped without being written.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit) {
        editBuffer_ = RecordBuffer();
        state_ = DataSetState::Browse;
        modified_ = false;
        notifyState();
    }
    refreshView();
    if (current_ == kNoRow) {
        throw Error(QStringLiteral("Er is geen record om te verwijderen."));
    }
    // beforeDelete_ can stop the delete by throwing; nothing has been removed yet.
    if (beforeDelete_) {
        beforeDelete_(*this);
    }
    // Nested data sets drop any edit before their master row goes.
    for (DataSet* d : std::vector<DataSet*>(details_)) {
        d->cancel();
    }
    store_->remove(current_); // the cursor moves on to the row that followed
    // The removed row is no longer visible, so refreshView moves the cursor to the row at its
    // lower bound.
    refreshView();
    notifyDetails();
    if (afterDelete_) {
        afterDelete_(*this);
    }
}

// ---- Order, range, filter ---------------------------------------------------------------

void DataSet::setIndexFieldNames(const QString& names) {
    // Names are resolved before anything changes, so an unknown name throws and leaves the old
    // order in place.
    std::vector<int> fields = fieldsKnown() ? resolveFields(names, true) : std::vector<int>();
    if (isActive()) {
        checkBrowseMode();
    }
    indexFieldNames_ = names;
    indexFields_ = std::move(fields);
    range_ = Range(); // a range belongs to the order it was set on
    if (store_) {
        // An order for the new fields is fetched from the store; without a store, attachStore does
        // this later.
        order_ = store_->order(indexFields_);
    }
    changeSettings();
}

// Values bind to the leading index fields: with the order "Plaats;Naam", start {"Delft"} and end
// {"Delft"} show every Delft row. The probes are whole records in which only those columns are
// set.
void DataSet::setRange(const std::vector<Value>& start, const std::vector<Value>& end) {
    requireActive();
    checkBrowseMode();
    if (start.size() > indexFields_.size() || end.size() > indexFields_.size()) {
        throw Error(QStringLiteral("Een bereik heeft ten hoogste één waarde per sorteerveld (%1).")
                        .arg(indexFieldNames_));
    }
    Range range;
    range.startProbe = RecordBuffer(layout());
    range.endProbe = RecordBuffer(layout());
    for (std::size_t i = 0; i < start.size(); ++i) {
        layout().setValue(range.startProbe.data(), indexFields_[i], start[i]);
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        layout().setValue(range.endProbe.data(), indexFields_[i], end[i]);
    }
    range.start = start;
    range.end = end;
    range.active = true;
    range_ = std::move(range);
    changeSettings();
    first();
}

// The cursor keeps its row; refreshView works out bof and eof again from where the row now stands.
void DataSet::cancelRange() {
    if (!range_.active) {
        return;
    }
    range_ = Range();
    changeSettings();
}

void DataSet::setFilter(const QString& text) {
    std::unique_ptr<FilterExpression> parsed;
    // Parsed before any state changes, so a parse error keeps the old text and expression. While
    // filtering is off, the text is only stored.
    if (fieldsKnown() && !text.trimmed().isEmpty()) {
        parsed = FilterExpression::parse(text, ViewFields(*this), filterOptions_);
    }
    filterText_ = text;
    filterExpression_ = std::move(parsed);
    if (filtered_) {
        changeSettings();
        if (isActive()) {
            first();
        }
    }
}

void DataSet::setFiltered(bool filtered) {
    if (filtered == filtered_) {
        return;
    }
    // Text stored before the fields were known is parsed now.
    if (filtered && !filterExpression_ && fieldsKnown() && !filterText_.trimmed().isEmpty()) {
        filterExpression_ = FilterExpression::parse(filterText_, ViewFields(*this), filterOptions_);
    }
    if (isActive()) {
        checkBrowseMode();
    }
    filtered_ = filtered;
    changeSettings();
    if (isActive()) {
        first();
    }
}

void DataSet::setFilterOptions(FilterOptions options) {
    std::unique_ptr<FilterExpression> parsed;
    // A parse error keeps the old options.
    if (fieldsKnown() && !filterText_.trimmed().isEmpty()) {
        parsed = FilterExpression::parse(filterText_, ViewFields(*this), options);
    }
    filterOptions_ = options;
    filterExpression_ = std::move(parsed);
    if (filtered_) {
        changeSettings();
    }
}

// Takes effect on the next refreshView if filtering is on.
void DataSet::setFilterCallback(FilterCallback callback) {
    filterCallback_ = std::move(callback);
    if (filtered_) {
        changeSettings();
    }
}

// ---- Controls and notices ---------------------------------------------------------------

void DataSet::disableControls() {
    // Nests: each call needs one enableControls.
    ++disableCount_;
}

void DataSet::enableControls() {
    // Calls without a matching disable are ignored. Only the last enable sends notices:
    // stateChange only if a state notice was held back, then always one dataChange for everything.
    if (disableCount_ == 0 || --disableCount_ > 0) {
        return;
    }
    if (stateChangedWhileDisabled_) {
        stateChangedWhileDisabled_ = false;
        Q_EMIT stateChange();
    }
    Q_EMIT dataChange(nullptr);
}

// One updater per owner: adding again replaces the earlier one.
void DataSet::addRecordUpdater(const void* owner, std::function<void()> updater) {
    removeRecordUpdater(owner);
    recordUpdaters_.emplace_back(owner, std::move(updater));
}

void DataSet::removeRecordUpdater(const void* owner) {
    std::erase_if(recordUpdaters_, [owner](const auto& u) { return u.first == owner; });
}

void DataSet::updateRecord() {
    // While the controls are disabled the cursor may stand on another record than the one
    // a control's text was typed for: nothing is written then.
    if (disableCount_ > 0 || (state_ != DataSetState::Edit && state_ != DataSetState::Insert)) {
        return;
    }
    const auto updaters = recordUpdaters_; // an updater may remove itself
    for (const auto& u : updaters) {
        u.second();
    }
}

// Data notices made while controls are disabled are dropped; enableControls sends a single one in
// their place.
void DataSet::notifyData(const Field* field) {
    if (disableCount_ == 0) {
        Q_EMIT dataChange(field);
    }
}

void DataSet::notifyState() {
    if (disableCount_ > 0) {
        stateChangedWhileDisabled_ = true;
    } else {
        Q_EMIT stateChange();
    }
}

// Reaches nested data sets at every depth; loops over a copy because a handler may unlink a
// detail.
void DataSet::notifyDetails() {
    for (DataSet* d : std::vector<DataSet*>(details_)) {
        d->notifyData(nullptr);
        d->notifyDetails();
    }
}

// Called by the store for changes made through any data set that shares it. After a reset the old
// row number means nothing, so refreshView picks the first row.
void DataSet::storeChanged(Change change, RowId) {
    if (change == Change::Reset) {
        current_ = kNoRow;
    }
    notifyData(nullptr);
    notifyDetails();
}

// ---- Change log -------------------------------------------------------------------------

int DataSet::changeCount() const {
    if (!isActive()) {
        return 0;
    }
    syncMaster();
    return store_ ? store_->changeCount() : 0;
}

// The values come from stored columns only. Inserted rows have no original values and deleted rows
// no current ones, so those vectors stay empty.
std::vector<DataSet::PendingChange> DataSet::pendingChanges(const QString& fields) const {
    std::vector<PendingChange> changes;
    if (!isActive()) {
        return changes;
    }
    refreshView();
    const std::vector<int> columns = resolveFields(fields, true);
    for (RowId row : store_->pendingRows()) {
        PendingChange c;
        c.status = store_->status(row);
        for (int column : columns) {
            if (c.status != RowStatus::Inserted) {
                c.original.push_back(layout().value(store_->original(row), column));
            }
            if (c.status != RowStatus::Deleted) {
                c.current.push_back(layout().value(store_->record(row), column));
            }
        }
        changes.push_back(std::move(c));
    }
    return changes;
}

RowStatus DataSet::updateStatus() const {
    if (!isActive()) {
        return RowStatus::Unchanged;
    }
    refreshView();
    return current_ != kNoRow ? store_->status(current_) : RowStatus::Unchanged;
}

// The open edit is cancelled first, so no buffer is posted over the reverted record.
void DataSet::revertRecord() {
    requireActive();
    cancel();
    refreshView();
    if (current_ != kNoRow) {
        store_->revert(current_);
    }
}

// Edits in details and in this data set are dropped before the store's changes are undone.
void DataSet::cancelUpdates() {
    requireActive();
    for (DataSet* d : std::vector<DataSet*>(details_)) {
        d->cancel();
    }
    cancel();
    syncMaster();
    if (store_) {
        store_->cancelUpdates();
    }
}

int DataSet::applyUpdates(int maxErrors) {
    std::vector<Refusal> refusals;
    return applyUpdates(maxErrors, refusals);
}

// Pending edits are posted, then the whole tree is applied through the top store, even when called
// on a nested data set.
int DataSet::applyUpdates(int maxErrors, std::vector<Refusal>& refusals) {
    requireActive();
    checkBrowseMode();
    DataSet* top = this;
    while (top->master_ != nullptr) {
        top = top->master_;
    }
    if (!top->store_) {
        return 0;
    }
    UpdateApplier applier(maxErrors, &refusals);
    return applier.run(*top->store_);
}

void DataSet::mergeChangeLog() {
    requireActive();
    checkBrowseMode();
    syncMaster();
    if (store_) {
        store_->mergeChangeLog();
    }
}

void DataSet::setOnReconcileError(ReconcileHandler handler) {
    // Kept in the TableDef, so clones sharing it use the same handler.
    def_->reconcile = std::move(handler);
}

// ---- Clones -----------------------------------------------------------------------------

void DataSet::cloneCursor(DataSet& source) {
    if (&source == this) {
        return;
    }
    cancel();
    attachStore(nullptr);
    if (master_ == nullptr && source.master_ != nullptr) {
        master_ = source.master_;
        master_->details_.push_back(this);
    }
    if (master_ != nullptr) {
        // Nested in a master of its own: the same nested table of that master's rows.
        const auto& nested = master_->def_->nested;
        // The source's table must be one of the master's nested tables; its position becomes
        // nestedIndex_.
        const auto it = std::find_if(nested.begin(), nested.end(),
                                     [&](const NestedDef& n) { return n.table == source.def_; });
        if (it == nested.end()) {
            throw Error(QStringLiteral("De gegevens kunnen niet worden gekloond: ze horen niet "
                                       "bij dezelfde hoofdtabel."));
        }
        nestedIndex_ = static_cast<int>(it - nested.begin());
    }
    def_ = source.def_;
    // A data set without fields copies the source's field list; one with fields keeps them, maps
    // them to the shared table by name, and throws on a name it lacks.
    if (fields_.empty()) {
        for (const auto& f : source.fields_) {
            Field& copy = makeField(f->kind(), f->index_, f->fieldName());
            if (f->lookup_) {
                copy.lookup_ = std::make_unique<Field::Lookup>(*f->lookup_);
            }
        }
    } else {
        for (auto& f : fields_) {
            if (f->kind() == FieldKind::Lookup) {
                continue;
            }
            f->index_ = f->kind() == FieldKind::Data ? def_->fieldIndex(f->fieldName())
                                                     : def_->nestedIndex(f->fieldName());
            if (f->index_ < 0) {
                throw Error(QStringLiteral("Het veld %1 bestaat niet in de gekloonde gegevens.")
                                .arg(f->fieldName()));
            }
        }
    }
    indexFieldNames_ = source.indexFieldNames_;
    filterText_ = source.filterText_;
    filterOptions_ = source.filterOptions_;
    filterCallback_ = source.filterCallback_;
    filtered_ = source.filtered_;
    range_ = Range();
    // Range probes are copied byte for byte after resolveSettings, because both use the shared
    // layout.
    resolveSettings();
    if (source.range_.active) {
        range_.startProbe = RecordBuffer(layout(), source.range_.startProbe.data());
        range_.endProbe = RecordBuffer(layout(), source.range_.endProbe.data());
        range_.start = source.range_.start;
        range_.end = source.range_.end;
        range_.active = true;
    }
    if (master_ == nullptr) {
        active_ = source.isActive();
        state_ = active_ ? DataSetState::Browse : DataSetState::Inactive;
        if (active_) {
            // The source's view is refreshed so its current row is up to date. current_ is set
            // after attachStore, which resets it to kNoRow.
            source.refreshView();
            attachStore(source.store_);
            current_ = source.current_;
        }
    } else {
        // A nested clone gets its store lazily, through syncMaster.
        state_ = DataSetState::Browse;
    }
    // Forces the next refreshView to rebuild the view for the copied settings.
    ++settings_;
    notifyState();
    notifyData(nullptr);
    notifyDetails();
}

} // namespace data
