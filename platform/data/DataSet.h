#pragma once

#include "Field.h"
#include "Filter.h"
#include "Provider.h"
#include "RowStore.h"
#include "TableDef.h"
#include "Types.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace data {

class DataSet;

using DataSetHandler = std::function<void(DataSet&)>;
// Decides for the row whose fields the data set shows while it is called.
using FilterCallback = std::function<bool(DataSet&)>;

// A cached data set: all rows of a query in memory, a cursor over them, edits kept in a
// change log until they are applied to the database.
//
// Defined by its fields (before it is first opened) and a provider; or as the rows nested in
// a master's field (setDataSetField), showing the rows of the master's current row; or as a
// clone of another data set (cloneCursor), sharing its rows and pending changes with its own
// cursor, order, filter and range.
//
// Navigation follows the usual rules: first() sets bof(), next() past the last row sets
// eof() and stays on the last row; moving posts a modified edit and cancels an untouched one;
// after remove() the cursor is on the row that followed (on the last row, with eof(), when
// the removed row was the last).
//
// Change notices: dataChange(nullptr) when the current row or the rows change,
// dataChange(field) when a field of the record being edited changes, stateChange() when the
// state changes; none while the controls are disabled, and one dataChange(nullptr) when they
// are enabled again.
class DataSet : public QObject, private StoreObserver {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // ---- Definition (before the data set is first opened) ------------------------------
    Field& addField(const QString& name, FieldType type, int size = 0);
    // A field whose value is resultField of the row of lookupDataSet whose lookupKeyFields
    // equal this row's keyFields (";"-separated lists). Read-only.
    Field& addLookupField(const QString& name, FieldType type, int size, DataSet& lookupDataSet,
                          const QString& keyFields, const QString& lookupKeyFields,
                          const QString& resultField);
    // The rows of a detail table, read per row of this data set by the provider, whose
    // parameters take the values of this data set's fields of the same names.
    Field& addNestedField(const QString& name, std::shared_ptr<Provider> provider);
    void removeField(const QString& name);
    void setProvider(std::shared_ptr<Provider> provider);
    Provider* provider() const;
    // Makes this data set show the rows nested in the master's field; fields added
    // afterwards define the detail table.
    void setDataSetField(DataSet& master, const QString& nestedField);
    DataSet* master() const { return master_; }

    // ---- Opening ------------------------------------------------------------------------
    void open();
    void close();
    bool isActive() const;
    // Reads all rows again (the nested rows too); refused while changes wait to be applied.
    void refresh();
    DataSetState state() const;
    bool isModified() const { return modified_; }
    // A read-only data set refuses every change with a message about missing rights. Changing
    // it sends stateChange(), so controls can show it.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // What a read-only data set says when it refuses a change.
    static const QString& noRightsText();

    // ---- Fields -------------------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const { return *fields_[static_cast<std::size_t>(index)]; }
    Field* findField(const QString& name) const; // without regard to case
    Field& fieldByName(const QString& name) const;

    // ---- Navigation ---------------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    bool bof() const;
    bool eof() const;
    bool isEmpty() const;
    int recNo() const; // 1-based place of the current row among the rows shown; 0 when none
    void setRecNo(int recNo);
    int recordCount() const; // the rows shown (range and filter applied)
    // The value of a field in the recNo-th row shown (1-based) as it is stored, read without
    // moving the cursor (grids show many rows at once); null when there is no such row.
    Value valueAt(int recNo, const Field& field) const;
    // The bookmark of the recNo-th row shown; null when there is no such row.
    Bookmark bookmarkAt(int recNo) const;

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark);
    bool bookmarkValid(const Bookmark& bookmark) const;

    // Moves to the first row shown whose fields (";"-separated) equal the values; false, and
    // the cursor stays, when there is none.
    bool locate(const QString& fields, const std::vector<Value>& values,
                LocateOptions options = {});
    // The result field of that row without moving; null when there is none.
    Value lookup(const QString& keyFields, const std::vector<Value>& values,
                 const QString& resultField) const;

    // ---- Editing ------------------------------------------------------------------------
    void edit(); // on an empty data set: append()
    void insert();
    void append();
    void post();
    void cancel();
    void remove();
    // Whether a row of this data set, or of one nested in it, is being edited or inserted.
    bool isEditing() const;
    // Posts the row being edited or inserted in the nested data sets and then in this one, as
    // a move does (what the controls hold is written first; a row nobody changed is cancelled).
    // Throws, leaving the row in edit, when it cannot be posted.
    void checkBrowseMode();

    // ---- Order, range, filter -----------------------------------------------------------
    // Sort keys, ";"-separated ("Werknemernummer;Dag;Tijdsoort"); empty is the order read.
    // Text sorts by the pinned collation.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexFieldNames_; }
    // Shows only the rows whose leading index fields lie from start to end (both included);
    // fewer values than index fields compare only those. Found by binary search.
    void setRange(const std::vector<Value>& start, const std::vector<Value>& end);
    void cancelRange();
    bool hasRange() const { return range_.active; }
    // The filter text is parsed when set (a bad one throws data::Error and changes nothing)
    // and applies while filtered is on.
    void setFilter(const QString& text);
    QString filter() const { return filterText_; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }
    void setFilterOptions(FilterOptions options);
    FilterOptions filterOptions() const { return filterOptions_; }
    void setFilterCallback(FilterCallback callback); // applies with the text while filtered

    // ---- Controls -----------------------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }
    // Controls that hold text the user typed but has not yet written into the record write
    // it when the record is saved: updateRecord() runs the updaters while the record is
    // being edited and the controls follow the data set; post() and every move that posts
    // run it first. An updater that throws stops the post. One updater per owner.
    void addRecordUpdater(const void* owner, std::function<void()> updater);
    void removeRecordUpdater(const void* owner);
    void updateRecord();

    // ---- Change log ---------------------------------------------------------------------
    // Changes not yet applied; a master counts its nested rows' changes too.
    int changeCount() const;
    RowStatus updateStatus() const; // of the current row
    // Takes back every change of the current row (its nested rows included).
    void revertRecord();
    void cancelUpdates();
    // Writes the changes (of the whole tree) in the providers' transactions; returns the
    // number of rows the database refused. They become the rows' originals when those
    // transactions commit; after a rollback they wait to be applied again.
    int applyUpdates(int maxErrors);
    // The same, adding every refused change (with the action its handler chose) to refusals.
    int applyUpdates(int maxErrors, std::vector<Refusal>& refusals);
    // Takes the rows as they are now as their originals, without writing anything.
    void mergeChangeLog();
    // A change of one of the rows shown by this data set's store (nested rows not included)
    // waiting to be applied: the stored fields' values as last read or applied (empty for an
    // inserted row) and as they are now (empty for a deleted row). A save that must check what
    // its changes were made over reads them here.
    struct PendingChange {
        RowStatus status = RowStatus::Unchanged;
        std::vector<Value> original;
        std::vector<Value> current;
    };
    std::vector<PendingChange> pendingChanges(const QString& fields) const;
    void setOnReconcileError(ReconcileHandler handler);

    // ---- Clones -------------------------------------------------------------------------
    // Makes this data set a cursor on the source's rows (pending changes included), with
    // the source's current order, filter, range and master as a start. A data set nested in
    // a master of its own keeps that master.
    void cloneCursor(DataSet& source);

    // ---- Events -------------------------------------------------------------------------
    void setAfterInsert(DataSetHandler handler) { afterInsert_ = std::move(handler); }
    void setAfterEdit(DataSetHandler handler) { afterEdit_ = std::move(handler); }
    void setBeforePost(DataSetHandler handler) { beforePost_ = std::move(handler); }
    void setAfterPost(DataSetHandler handler) { afterPost_ = std::move(handler); }
    void setBeforeDelete(DataSetHandler handler) { beforeDelete_ = std::move(handler); }
    void setAfterDelete(DataSetHandler handler) { afterDelete_ = std::move(handler); }

Q_SIGNALS:
    void dataChange(const data::Field* field);
    void stateChange();

private:
    friend class Field;
    class RowFilter;

    struct Range {
        bool active = false;
        std::vector<Value> start;
        std::vector<Value> end;
        RecordBuffer startProbe;
        RecordBuffer endProbe;
    };

    void storeChanged(Change change, RowId row) override;

    TableDef& tableDef() const { return *def_; }
    const RecordLayout& layout() const { return def_->layout(); }
    Field& makeField(FieldKind kind, int index, const QString& name);
    void addMissingFields();
    void definitionReady();
    void requireDefinable() const;
    void requireActive() const;
    void requireWritable() const;
    bool fieldsKnown() const;
    void resolveSettings();
    std::vector<int> resolveFields(const QString& names, bool storedOnly) const;
    void attachStore(std::shared_ptr<RowStore> store);
    void syncMaster() const;
    std::shared_ptr<RowStore> detailStore(int nested, bool create);
    void changeSettings();

    void refreshView() const;
    std::size_t visibleCount() const;
    RowId visibleAt(std::size_t index) const;
    bool visibleIndexOf(RowId row, std::size_t* index) const;
    bool searchVisibleIndex(RowId row, std::size_t* index) const;
    // Moves to the row at that place among the rows shown, noting the place.
    void moveToIndex(std::size_t index, bool bof = false);
    std::size_t visibleLowerBound(RowId row) const;
    bool passesFilter(RowId row) const;
    bool filterActive() const;
    RowId findRow(const std::vector<int>& fields, const std::vector<Value>& values,
                  LocateOptions options) const;

    void moveTo(RowId row, bool bof, bool eof);
    void postOrCancelForDetail();
    void initInsert();

    const std::byte* activeRecord() const;
    Value valueOf(const Field& field, const std::byte* record) const;
    Value fieldValue(const Field& field) const;
    void setFieldValue(Field& field, const Value& value);

    void notifyData(const Field* field);
    void notifyState();
    void notifyDetails();

    std::shared_ptr<TableDef> def_;
    std::vector<std::unique_ptr<Field>> fields_;
    DataSet* master_ = nullptr; // not owned
    int nestedIndex_ = -1;
    std::vector<DataSet*> details_; // not owned; they unregister when destroyed

    // The rows shown: this data set's own, its clone source's, or the master row's nested ones.
    mutable std::shared_ptr<RowStore> store_;
    mutable std::shared_ptr<OrderIndex> order_;
    bool active_ = false;
    DataSetState state_ = DataSetState::Inactive;
    mutable RowId current_ = kNoRow;
    // Where a row was last found among the rows shown: stepping from it needs no search. Only
    // a hint; it holds while the row still stands at that place.
    mutable RowId hintRow_ = kNoRow;
    mutable std::size_t hintIndex_ = 0;
    mutable bool bof_ = true;
    mutable bool eof_ = true;
    RecordBuffer editBuffer_;
    RowId insertAnchor_ = kNoRow;
    bool modified_ = false;
    mutable RowId filterRow_ = kNoRow; // the row a filter callback looks at

    QString indexFieldNames_;
    std::vector<int> indexFields_;
    Range range_;
    QString filterText_;
    std::unique_ptr<FilterExpression> filterExpression_;
    FilterOptions filterOptions_;
    FilterCallback filterCallback_;
    bool filtered_ = false;
    std::uint64_t settings_ = 0;

    // What the rows shown were last worked out for.
    mutable const RowStore* seenStore_ = nullptr;
    mutable std::uint64_t seenSerial_ = 0;
    mutable std::uint64_t seenVersion_ = 0;
    mutable std::uint64_t seenSettings_ = 0;
    mutable std::size_t rangeLow_ = 0;
    mutable std::size_t rangeHigh_ = 0;
    mutable std::vector<RowId> filteredRows_;

    int disableCount_ = 0;
    bool stateChangedWhileDisabled_ = false;
    std::vector<std::pair<const void*, std::function<void()>>> recordUpdaters_;

    DataSetHandler afterInsert_;
    DataSetHandler afterEdit_;
    DataSetHandler beforePost_;
    DataSetHandler afterPost_;
    DataSetHandler beforeDelete_;
    DataSetHandler afterDelete_;
};

} // namespace data
