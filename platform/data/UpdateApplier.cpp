/*
 * Writes the cached changes of a tree of row stores to the database and postpones their
 * bookkeeping until the provider's transaction ends. run walks the changed rows of the root
 * depth-first through applyTree and applyOwn. send turns each change into a RowDelta and has the
 * provider apply it. On success it marks the row in flight and records it in a Journal kept per
 * provider. When run leaves, by return or by exception, each non-empty journal goes to its
 * provider's whenApplyEnds; the callback settles the entries on commit or makes them pending again
 * on rollback.
 */
#include "UpdateApplier.h"

#include "Error.h"
#include "RowLoader.h"

#include <algorithm>

namespace data {

struct UpdateApplier::Journal {
    struct Entry {
        std::weak_ptr<RowStore> store;
        std::shared_ptr<TableDef> def; // keeps the layout of the records below alive
        std::uint64_t serial = 0;
        RowId row = kNoRow;
        UpdateKind kind = UpdateKind::Insert;
        // written is the record as it was sent. refreshed is the row as read back; it stays empty
        // when no read-back was done or the read-back failed, and then settle receives nullptr.
        RecordBuffer written;
        RecordBuffer refreshed;
    };
    std::vector<Entry> entries;

    // Each live entry is settled on commit or unsettled on rollback. The entries are then cleared,
    // so a second call does nothing.
    void finish(bool committed) noexcept {
        for (Entry& e : entries) {
            const auto store = e.store.lock();
            if (!store || store->serial() != e.serial) {
                continue; // the rows were replaced meanwhile
            }
            try {
                if (committed) {
                    store->settle(e.row, e.kind, e.written.data(),
                                  e.refreshed.isEmpty() ? nullptr : e.refreshed.data());
                } else {
                    store->unsettle(e.row, e.kind);
                }
            } catch (...) {
                // Settling only moves records in memory; nothing of the database is at stake.
            }
        }
        entries.clear();
    }
};

std::vector<DeltaColumn> deltaColumns(const TableDef& def) {
    std::vector<DeltaColumn> columns;
    columns.reserve(def.fields.size());
    for (const FieldDef& f : def.fields) {
        // A field without a column of its own is written under its field name.
        columns.push_back({f.column.isEmpty() ? f.name : f.column, f.type});
    }
    return columns;
}

namespace {

// delta.columns points at the caller's vector, which must outlive the delta. Layout field f is
// paired with columns[f], so the fields and the layout must be in the same order. An insert
// carries only current values, a delete only original ones, and a modify carries both plus one
// changed flag per field.
RowDelta makeDelta(const RowStore& store, RowId row, UpdateKind kind,
                   const std::vector<DeltaColumn>& columns) {
    const RecordLayout& layout = store.layout();
    RowDelta delta;
    delta.kind = kind;
    delta.columns = &columns;
    const std::byte* current = store.record(row);
    const std::byte* original = store.original(row);
    for (int f = 0; f < layout.fieldCount(); ++f) {
        if (kind != UpdateKind::Delete) {
            delta.current.push_back(layout.value(current, f));
        }
        if (kind != UpdateKind::Insert) {
            delta.original.push_back(layout.value(original, f));
        }
        if (kind == UpdateKind::Modify) {
            delta.changed.push_back(!layout.equal(current, original, f));
        }
    }
    return delta;
}

// The store's own table handler wins; otherwise the walk goes up through the parent stores to the
// nearest master that has one; nullptr when none has.
const ReconcileHandler* handlerOf(const RowStore& store) {
    for (const RowStore* s = &store; s != nullptr; s = s->parent()) {
        if (s->def().reconcile) {
            return &s->def().reconcile;
        }
    }
    return nullptr;
}

// Reads the row back by its key; empty when the database no longer has it.
RecordBuffer readBack(RowStore& store, const std::byte* keyRecord) {
    // Key values are taken from keyRecord, so the caller chooses between the current key and the
    // original key. Throws when the provider names no key fields or when a key field is not a
    // field of the table.
    TableDef& def = *store.sharedDef();
    Provider& provider = *def.provider;
    const QStringList& keys = provider.options().keyFields;
    if (keys.isEmpty()) {
        throw Error(QStringLiteral("Voor %1 zijn geen sleutelvelden opgegeven; het record kan "
                                   "niet opnieuw worden gelezen.")
                        .arg(provider.options().tableName));
    }
    std::vector<Value> keyValues;
    QStringList keyColumns;
    for (const QString& k : keys) {
        const int f = def.fieldIndex(k);
        if (f < 0) {
            throw Error(QStringLiteral("Het sleutelveld %1 bestaat niet.").arg(k));
        }
        keyColumns.append(def.fields[static_cast<std::size_t>(f)].column.isEmpty()
                              ? def.fields[static_cast<std::size_t>(f)].name
                              : def.fields[static_cast<std::size_t>(f)].column);
        keyValues.push_back(def.layout().value(keyRecord, f));
    }
    const auto columns = deltaColumns(def);
    auto reader = provider.readRow(columns, keyColumns, keyValues);
    if (!reader->next()) {
        return {};
    }
    RecordBuffer rec(def.layout());
    ColumnMap(def, *reader).fill(def.layout(), rec.data(), *reader);
    return rec;
}

} // namespace

UpdateApplier::UpdateApplier(int maxErrors, std::vector<Refusal>* refusals)
    : maxErrors_(maxErrors)
    , refusals_(refusals) {}

UpdateApplier::~UpdateApplier() = default;

// Creates one journal per provider on first use. It is shared because the end-of-apply callback
// holds it after the applier is gone.
UpdateApplier::Journal& UpdateApplier::journalOf(Provider& provider) {
    auto& j = journals_[&provider];
    if (!j) {
        j = std::make_shared<Journal>();
    }
    return *j;
}

int UpdateApplier::run(RowStore& root) {
    // Whatever happens below, what was written waits for its transaction.
    struct Handover {
        UpdateApplier& self;
        // Runs as a destructor, so it also runs when an exception leaves run, and rows already put
        // in flight still get their end-of-transaction callback.
        ~Handover() {
            for (auto& [provider, journal] : self.journals_) {
                if (journal->entries.empty()) {
                    continue;
                }
                std::shared_ptr<Journal> j = journal;
                provider->whenApplyEnds([j](bool committed) { j->finish(committed); });
            }
        }
    } handover{*this};

    for (RowId row : root.changedRows()) {
        // With maxErrors 0, the first refusal raises errors_ to 1, which is above the limit, so
        // the remaining rows wait for a later apply.
        if (stopped()) {
            break;
        }
        applyTree(root, row);
    }
    return errors_;
}

void UpdateApplier::applyTree(RowStore& store, RowId row) {
    // A row in flight was sent earlier and its transaction has not ended. It is not sent again,
    // but its details are still visited.
    if (store.hasOwnChange(row) && !store.isInFlight(row) && !applyOwn(store, row)) {
        return; // the master's own change did not go through: its details wait
    }
    const RowStatus s = store.status(row);
    if (s == RowStatus::Deleted || s == RowStatus::Gone) {
        return; // a deleted master takes its nested rows along
    }
    for (std::size_t n = 0; n < store.def().nested.size(); ++n) {
        const auto detail = store.detail(row, static_cast<int>(n));
        if (!detail) {
            continue;
        }
        for (RowId r : detail->changedRows()) {
            if (stopped()) {
                return;
            }
            applyTree(*detail, r);
        }
    }
}

bool UpdateApplier::applyOwn(RowStore& store, RowId row) {
    switch (store.status(row)) {
    case RowStatus::Inserted:
        return send(store, row, UpdateKind::Insert);
    case RowStatus::Modified:
        return send(store, row, UpdateKind::Modify);
    case RowStatus::Deleted:
        // Without cascading deletes, the nested rows are deleted first, and a failure among them
        // keeps the master from being deleted. Without a provider this step is skipped and send
        // throws.
        if (!store.def().nested.empty() && store.def().provider &&
            !store.def().provider->options().cascadeDeletes && !deleteDetails(store, row)) {
            return false;
        }
        return send(store, row, UpdateKind::Delete);
    case RowStatus::Unchanged:
    case RowStatus::Gone:
        break;
    }
    return true;
}

// Without cascading deletes in the database the nested rows go first, each by its own DELETE.
bool UpdateApplier::deleteDetails(RowStore& store, RowId row) {
    bool ok = true;
    for (std::size_t n = 0; n < store.def().nested.size(); ++n) {
        // Rows not read yet are read now: each goes by its own DELETE.
        const auto detail = store.fetchDetail(row, static_cast<int>(n));
        if (!detail) {
            continue;
        }
        for (RowId r = 0; r < detail->size(); ++r) {
            const RowStatus s = detail->status(r);
            if (s == RowStatus::Gone || (s == RowStatus::Inserted && !detail->isInFlight(r))) {
                continue; // not in the database
            }
            // A detail delete that is already in flight is not sent a second time.
            if (detail->isInFlight(r) && s == RowStatus::Deleted) {
                continue;
            }
            if (s != RowStatus::Deleted) {
                detail->remove(r);
            }
            // send is written before "&& ok" so that every detail row is tried even after an
            // earlier one has failed.
            ok = send(*detail, r, UpdateKind::Delete) && ok;
        }
    }
    return ok;
}

bool UpdateApplier::send(RowStore& store, RowId row, UpdateKind kind) {
    TableDef& def = *store.sharedDef();
    if (!def.provider) {
        throw Error(QStringLiteral("Er is geen gegevensbron om de wijzigingen naar te schrijven."));
    }
    Provider& provider = *def.provider;
    const auto columns = deltaColumns(def);
    const RowDelta delta = makeDelta(store, row, kind, columns);

    ReconcileError error;
    bool failed = false;
    // A modify whose values all equal the originals sends nothing to the database. It still counts
    // as written: it is journaled and put in flight.
    const bool nothingToSet =
        kind == UpdateKind::Modify &&
        std::none_of(delta.changed.begin(), delta.changed.end(), [](bool c) { return c; });
    if (!nothingToSet) {
        try {
            // Zero affected rows means the WHERE on the original values found no row, which is
            // reported as a conflict.
            if (provider.apply(delta) == 0) {
                failed = true;
                error.conflict = true;
                error.message = QStringLiteral(
                    "Het record is gewijzigd of verwijderd door een andere gebruiker.");
            }
        } catch (const fb::Error& e) {
            failed = true;
            error.conflict = e.isConflict();
            error.message = e.message();
            error.databaseError = e;
        } catch (const Error& e) {
            failed = true;
            error.message = e.message();
        }
    }
    if (failed) {
        ++errors_;
        error.kind = kind;
        error.tableName = provider.options().tableName;
        error.columns = columns;
        error.newValues = delta.current;
        error.oldValues = delta.original;
        const ReconcileHandler* handler = handlerOf(store);
        const ReconcileAction action =
            handler != nullptr ? (*handler)(error) : ReconcileAction::Skip;
        if (refusals_ != nullptr) {
            refusals_->push_back({error, action});
        }
        switch (action) {
        case ReconcileAction::Skip:
            break;
        case ReconcileAction::Cancel:
            store.revertOwn(row);
            break;
        case ReconcileAction::Refresh:
            refresh(store, row);
            break;
        }
        return false;
    }

    if (kind == UpdateKind::Modify && provider.options().cascadeUpdates) {
        followMasterKey(store, row);
    }
    Journal::Entry entry;
    entry.store = store.weak_from_this();
    entry.def = store.sharedDef();
    entry.serial = store.serial();
    entry.row = row;
    entry.kind = kind;
    if (kind != UpdateKind::Delete) {
        entry.written = RecordBuffer(def.layout(), store.record(row));
        // The read-back looks the row up by its current record, the key as written. A modify that
        // set nothing has no new values to read.
        if (provider.options().autoRefresh && !nothingToSet) {
            try {
                entry.refreshed = readBack(store, store.record(row));
            } catch (const std::exception&) {
                // The row was written; without the read-back its values as sent stand.
            }
        }
    }
    // The row is marked in flight only after its entry is complete; finish later finds it again
    // through the recorded store and serial.
    store.setInFlight(row);
    journalOf(provider).entries.push_back(std::move(entry));
    return true;
}

// The database renumbered the nested rows of a master whose key changed: the cached ones follow.
void UpdateApplier::followMasterKey(RowStore& store, RowId row) {
    const TableDef& def = store.def();
    const RecordLayout& layout = def.layout();
    for (std::size_t n = 0; n < def.nested.size(); ++n) {
        const auto detail = store.detail(row, static_cast<int>(n));
        const TableDef& detailDef = *def.nested[n].table;
        if (!detail || !detailDef.provider) {
            continue;
        }
        for (const QString& name : detailDef.provider->parameterNames()) {
            const int mf = def.fieldIndex(name);
            const int df = detailDef.fieldIndex(name);
            // A parameter is followed only when it names a field in both tables and the master's
            // value differs from its original. For example, master NR changed from 5 to 7 sets NR
            // to 7 in every cached detail row that is not Gone.
            if (mf < 0 || df < 0 || layout.equal(store.record(row), store.original(row), mf)) {
                continue;
            }
            const Value key = layout.value(store.record(row), mf);
            for (RowId r = 0; r < detail->size(); ++r) {
                if (detail->status(r) != RowStatus::Gone) {
                    detail->rewriteField(r, df, key);
                }
            }
        }
    }
}

void UpdateApplier::refresh(RowStore& store, RowId row) {
    // An insert is looked up by the key it tried to write; anything else by its original key.
    const std::byte* key =
        store.status(row) == RowStatus::Inserted ? store.record(row) : store.original(row);
    RecordBuffer server = readBack(store, key);
    // An empty read-back means the database no longer has the row, so it is dropped from the
    // cache.
    if (server.isEmpty()) {
        store.dropRow(row);
    } else {
        store.takeServerRow(row, server.data());
    }
}

} // namespace data
