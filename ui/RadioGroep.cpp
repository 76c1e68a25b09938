/*
 * Builds a group box of radio buttons from a list of texts, laid out in a grid that is filled
 * column by column. The buttons are also kept in a button group whose ids are their positions in
 * the vector, so the getters and setters can use the group and the vector interchangeably.
 */
#include "ui/RadioGroep.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

TRadioGroep::TRadioGroep(const QString& titel, const QStringList& items, QWidget* parent,
                         int kolommen)
    : QGroupBox(titel, parent)
    , groep_(new QButtonGroup(this)) {
    auto* rooster = new QGridLayout(this);
    rooster->setContentsMargins(6, 2, 6, 4);
    rooster->setVerticalSpacing(0);
    // At least one column, so the division below never divides by zero.
    kolommen = std::max(kolommen, 1);
    const auto aantal = static_cast<int>(items.size());
    // Rows per column, rounded up: 7 items in 3 columns give 3 rows, so item i goes to row i % 3
    // and column i / 3, and the last column holds one button; with no items the loop never runs.
    const int rijen = (aantal + kolommen - 1) / kolommen;
    for (int i = 0; i < aantal; ++i) {
        auto* knop = new QRadioButton(items[i], this);
        groep_->addButton(knop, i);
        knoppen_.push_back(knop);
        rooster->addWidget(knop, i % rijen, i / rijen);
    }
}

int TRadioGroep::ItemIndex() const {
    return groep_->checkedId();
}

void TRadioGroep::ZetItemIndex(int index) {
    // Clamps the index: -5 becomes -1 (none), and 9 with 4 items becomes 3; with no items the
    // upper bound is -1, so any index clears.
    index = std::min(std::max(index, -1), static_cast<int>(knoppen_.size()) - 1);
    if (index < 0) {
        // An exclusive group keeps one button checked; let go of it to clear them all.
        groep_->setExclusive(false);
        for (QRadioButton* knop : knoppen_) {
            knop->setChecked(false);
        }
        groep_->setExclusive(true);
        return;
    }
    knoppen_[static_cast<std::size_t>(index)]->setChecked(true);
}

QStringList TRadioGroep::Items() const {
    QStringList items;
    for (const QRadioButton* knop : knoppen_) {
        items.append(knop->text());
    }
    return items;
}

QRadioButton* TRadioGroep::Knop(int index) const {
    if (index < 0 || index >= static_cast<int>(knoppen_.size())) {
        return nullptr;
    }
    return knoppen_[static_cast<std::size_t>(index)];
}
