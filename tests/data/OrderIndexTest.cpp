/*
 * Tests data::OrderIndex, the sorted view a RowStore gives over chosen fields, against a sorted
 * vector of (key, row) pairs through long random runs of inserts and erases, including emptying
 * and regrowing the store. OrderModel owns a store, its order and the reference list, and applies
 * each change to both. It then compares them by position, by find and lowerBound, and by a full
 * forEach walk. A separate test checks a two-field text order over thousands of random rows by
 * comparing neighbours with the layout's collation.
 */
#include "data/OrderIndex.h"
#include "data/RowStore.h"
#include "data/TableDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

using data::RowId;
using namespace Qt::StringLiterals;

// An order over one integer key, checked after every change against a plain sorted list of
// (key, row) pairs: the same rows at the same positions, each found where it stands.
class OrderModel {
public:
    // Rows are appended as fetched before fetchDone, and the order is taken only afterwards. The
    // model assumes the store numbers these rows 0, 1, 2 in append order, which is what the
    // reference pairs record.
    explicit OrderModel(int initialRows, int keys, unsigned seed)
        : random_(seed)
        , keys_(keys) {
        auto def = std::make_shared<data::TableDef>();
        def->fields.push_back({QStringLiteral("K"), data::FieldType::Integer});
        def->freeze();
        store_ = std::make_shared<data::RowStore>(def);
        for (int i = 0; i < initialRows; ++i) {
            const int key = nextKey();
            def->layout().putInt32(store_->appendFetched(), 0, key);
            rows_.emplace_back(key, static_cast<RowId>(i));
        }
        store_->fetchDone();
        order_ = store_->order({0});
        // Sorting the pairs orders equal keys by row number, the order the index is checked
        // against.
        std::sort(rows_.begin(), rows_.end());
    }

    // keys must be positive. With keys = 1 every row has the same key, so only row numbers decide
    // the order.
    int nextKey() { return static_cast<int>(random_() % static_cast<unsigned>(keys_)); }

    void insert(int key) {
        data::RecordBuffer record(store_->layout());
        store_->layout().putInt32(record.data(), 0, key);
        // The store assigns the new row's id. The pair goes in at lower_bound so the reference
        // stays sorted by key, then row.
        const RowId row = store_->insert(record.data());
        rows_.insert(std::lower_bound(rows_.begin(), rows_.end(), std::pair(key, row)),
                     std::pair(key, row));
    }

    void eraseAt(std::size_t position) {
        // The row id is taken from the reference before erasing, so the index and the list lose
        // the same row.
        const RowId row = rows_[position].second;
        store_->remove(row);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position));
    }

    std::size_t size() const { return rows_.size(); }
    // Needs at least one row, since the modulo divides by the size.
    std::size_t randomPosition() { return random_() % rows_.size(); }

    void expectSame(const char* when) const {
        // An ASSERT failing in this void helper returns from expectSame only, skipping the rest of
        // this check.
        ASSERT_EQ(order_->size(), rows_.size()) << when;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            ASSERT_EQ(order_->at(i), rows_[i].second) << when << " at " << i;
        }
        // A sample of rows is found at its own place.
        for (std::size_t i = 0; i < rows_.size(); i += 1 + rows_.size() / 97) {
            ASSERT_EQ(order_->find(rows_[i].second), i) << when;
            // For a row already in the order, lowerBound is expected at the same position as find.
            ASSERT_EQ(order_->lowerBound(rows_[i].second), i) << when;
        }
        std::size_t walked = 0;
        order_->forEach(0, order_->size(), [&](RowId r) {
            EXPECT_EQ(r, rows_[walked].second);
            ++walked;
        });
        EXPECT_EQ(walked, rows_.size()) << when;
    }

private:
    std::mt19937 random_;
    int keys_;
    std::shared_ptr<data::RowStore> store_;
    std::shared_ptr<data::OrderIndex> order_;
    std::vector<std::pair<int, RowId>> rows_;
};

// One random run makes rounds × steps changes in all.
struct OrderCase {
    const char* name;
    int initialRows;
    int keys;      // distinct keys; few keys make one block overflow again and again
    int steps;     // changes between the checks
    int rounds;    // checks
    int insertPct; // share of the changes that insert
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class OrderIndexTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderIndexTable, AgreesWithASortedListThroughInsertsAndErases) {
    const OrderCase& c = GetParam();
    // Fixed seeds make every run repeat the same keys and the same choice of changes, so a failure
    // can be reproduced.
    OrderModel model(c.initialRows, c.keys, 11);
    model.expectSame("after reading");
    std::mt19937 choice(5);
    for (int round = 0; round < c.rounds; ++round) {
        for (int step = 0; step < c.steps; ++step) {
            // An empty model always inserts. With insertPct 0, "erased to nothing and grown again"
            // falls from 3000 rows to 2000, 1000 and 0 over the first three rounds of 1000 steps.
            // The last round then alternates one insert and one erase and ends empty.
            if (model.size() == 0 || static_cast<int>(choice() % 100) < c.insertPct) {
                model.insert(model.nextKey());
            } else {
                model.eraseAt(model.randomPosition());
            }
        }
        model.expectSame(c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrderIndexTable,
    ::testing::Values(OrderCase{"from empty, inserts only", 0, 1000, 1500, 4, 100},
                      OrderCase{"one key, blocks split", 500, 1, 2000, 3, 90},
                      OrderCase{"read large, its last block splits", 3000, 1, 1500, 3, 95},
                      OrderCase{"mixed", 5000, 300, 2500, 4, 50},
                      OrderCase{"erased to nothing and grown again", 3000, 50, 1000, 4, 0},
                      OrderCase{"erases mostly", 9000, 20, 3000, 3, 10}),
    [](const ::testing::TestParamInfo<OrderCase>& param) {
        // gtest parameter names may hold only letters, digits and underscores, so "from empty,
        // inserts only" becomes "from_empty__inserts_only".
        std::string name = param.param.name;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
        return name;
    });

TEST(OrderIndexTest, GrowsAgainAfterEveryRowWasErased) {
    OrderModel model(2500, 40, 3);
    // Erasing at random positions until nothing is left, then inserting more rows than the
    // starting 2500, checks that the index works again after being emptied.
    while (model.size() > 0) {
        model.eraseAt(model.randomPosition());
    }
    model.expectSame("emptied");
    for (int i = 0; i < 3000; ++i) {
        model.insert(model.nextKey());
    }
    model.expectSame("grown again");
}

// Many rows in no order over two text fields: the order is that of the collation field by
// field (a null first, a start before its longer text, accents and case deciding only on
// equal letters), the row number last; also with a text holding a 0 code unit.
TEST(OrderIndexTest, SortsManyTextRowsByTheCollation) {
    // The list includes an absent value, a QString(), case and accent variants, and "de" as the
    // start of longer names, so the tie rules of the collation are all met.
    const std::vector<std::optional<QString>> names = {
        std::nullopt,    QString(),  u"de Vries"_s, u"De Vries"_s, u"de vries"_s, u"Dé Vries"_s,
        u"de Vriesen"_s, u"de"_s,    u"Ærts"_s,     u"Aerts"_s,    u"aerts"_s,    u"Zoë"_s,
        u"Zoe"_s,        u"Šimon"_s, u"Simon"_s,    u"ßa"_s,       u"sa"_s,       u"Jansen"_s};
    for (const bool withZero : {false, true}) {
        auto def = std::make_shared<data::TableDef>();
        def->fields.push_back({QStringLiteral("NAAM"), data::FieldType::String, 40});
        def->fields.push_back({QStringLiteral("VOORNAAM"), data::FieldType::String, 20});
        def->freeze();
        auto store = std::make_shared<data::RowStore>(def);
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i) {
            std::byte* record = store->appendFetched();
            for (int f = 0; f < 2; ++f) {
                const auto& name = names[random() % names.size()];
                // An absent value leaves the field unset in the record.
                if (name) {
                    def->layout().putText(record, f, QString(*name));
                }
            }
        }
        if (withZero) {
            // The extra row sets only NAAM, with a text that continues past a 0 code unit; the _s
            // literal keeps the whole length.
            def->layout().putText(store->appendFetched(), 0, QString(u"de\0Vries"_s));
        }
        store->fetchDone();
        const auto order = store->order({0, 1});
        ASSERT_EQ(order->size(), static_cast<std::size_t>(store->size()));
        // Each neighbouring pair must be strictly ascending by NAAM, then VOORNAAM, then row id.
        // Equal texts are frequent with 18 names over 3000 rows, so the row id tie-break is
        // checked often.
        for (std::size_t i = 1; i < order->size(); ++i) {
            const std::byte* a = store->record(order->at(i - 1));
            const std::byte* b = store->record(order->at(i));
            int c = def->layout().compare(a, b, 0);
            if (c == 0) {
                c = def->layout().compare(a, b, 1);
            }
            if (c == 0) {
                c = order->at(i - 1) < order->at(i) ? -1 : 1;
            }
            ASSERT_LT(c, 0) << "position " << i << (withZero ? " (with a 0)" : "");
        }
    }
}

} // namespace
