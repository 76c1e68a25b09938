/*
 * Keeps the captions, the optional values and the checked index, with one Button per caption
 * placed in grid_. A click first reaches Button::nextCheckState, which asks mayChoose to put the
 * data set into edit state; clicked then calls chosen, which records the index and marks the link
 * modified. showField maps the field's text back to an index through valueOf and check sets the
 * buttons to match. The group filters its buttons' events to catch Esc and the focus leaving the
 * group.
 */
#include "DBRadioGroup.h"

#include "data/Field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace widgets {

// A radio button that asks its group before it lets itself be checked.
class DBRadioGroup::Button : public QRadioButton {
public:
    Button(const QString& text, DBRadioGroup& group)
        : QRadioButton(text, &group)
        , group_(group) {}

protected:
    // A click on the checked button neither asks nor changes anything, so it never starts an edit.
    void nextCheckState() override {
        if (!isChecked() && group_.mayChoose()) {
            QRadioButton::nextCheckState();
        }
    }

private:
    DBRadioGroup& group_;
};

DBRadioGroup::DBRadioGroup(QWidget* parent)
    : DataControl<QGroupBox>(parent)
    , grid_(new QGridLayout(this)) {
    followField([this] { showField(); }, [this] { link_.field()->setAsString(value()); });
}

void DBRadioGroup::setItems(const QStringList& items) {
    items_ = items;
    rebuild();
}

void DBRadioGroup::setValues(const QStringList& values) {
    values_ = values;
    showField();
}

void DBRadioGroup::setColumns(int columns) {
    // Fewer than one column is taken as one, which also keeps the division in rebuild away from
    // zero.
    columns_ = std::max(1, columns);
    rebuild();
}

QString DBRadioGroup::value() const {
    return valueOf(itemIndex_);
}

QRadioButton* DBRadioGroup::button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

QString DBRadioGroup::valueOf(int index) const {
    // An index of -1, no item checked, gives an empty value.
    if (index < 0 || index >= items_.size()) {
        return {};
    }
    // Values shorter than the items leave the rest to their captions: items A, B, C with values
    // "1", "2" give C the value "C".
    return index < values_.size() ? values_[index] : items_[index];
}

void DBRadioGroup::rebuild() {
    for (QRadioButton* b : buttons_) {
        // Deleting a widget also takes it out of grid_.
        delete b;
    }
    buttons_.clear();
    const auto count = static_cast<int>(items_.size());
    // For example 5 items in 2 columns gives 3 per column: items 0 to 2 fill column 0, items 3 and
    // 4 rows 0 and 1 of column 1.
    const int perColumn = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) {
        auto* b = new Button(items_[i], *this);
        b->installEventFilter(this);
        connect(b, &QRadioButton::clicked, this, [this, i] { chosen(i); });
        grid_->addWidget(b, i % std::max(1, perColumn), i / std::max(1, perColumn));
        buttons_.push_back(b);
    }
    // The new buttons start unchecked, so the field is shown again to check the right one.
    showField();
}

void DBRadioGroup::check(int index) {
    // Only records and shows the index; marking the link modified is left to chosen.
    itemIndex_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // An exclusive button cannot be unchecked on its own: none checked needs a pause.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(static_cast<int>(i) == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

void DBRadioGroup::showField() {
    const data::Field* f = link_.field();
    int index = -1;
    if (f != nullptr) {
        const QString text = f->asString();
        // The first matching item wins when values repeat; no match leaves -1 and checks none.
        for (int i = 0; i < items_.size() && index < 0; ++i) {
            if (valueOf(i) == text) {
                index = i;
            }
        }
    }
    check(index);
}

void DBRadioGroup::showReadOnly() {
    paintReadOnly(*this, QPalette::Window, readOnlyColor_, !link_.canModify());
    // The Window role is only drawn when the group fills its background, which is turned on only
    // while a colour is set.
    setAutoFillBackground(readOnlyColor_.isValid());
}

bool DBRadioGroup::mayChoose() {
    if (!link_.canModify()) {
        return false;
    }
    // beginEdit may show another record through showField, which changes itemIndex_.
    const int before = itemIndex_;
    if (!beginEdit()) {
        return false;
    }
    if (itemIndex_ != before) {
        check(before); // a new record was started and shown: the click still counts
    }
    return true;
}

void DBRadioGroup::chosen(int index) {
    // clicked also comes for a click that nextCheckState refused; the unchecked button and the
    // already chosen index are both ignored here.
    if (!buttons_[static_cast<std::size_t>(index)]->isChecked() || index == itemIndex_) {
        return;
    }
    check(index);
    link_.setModified();
    Q_EMIT changed();
}

bool DBRadioGroup::eventFilter(QObject* watched, QEvent* event) {
    // Esc on any button drops the unwritten choice and is swallowed before the button sees it.
    if (event->type() == QEvent::KeyPress && dropChangeOnEsc(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the group, not moving between its buttons.
        const QWidget* next = QApplication::focusWidget();
        if (leavesControl(*static_cast<QFocusEvent*>(event)) &&
            (next == nullptr || !isAncestorOf(next))) {
            // When writing fails commitOnExit gives the focus to the group box.
            commitOnExit();
        }
    }
    return DataControl<QGroupBox>::eventFilter(watched, event);
}

} // namespace widgets
