#include "DBDateTimePicker.h"

#include "data/DataSet.h"
#include "data/Error.h"

#include <QFocusEvent>
#include <QKeyEvent>

TDBDateTimePicker::TDBDateTimePicker(QWidget* parent)
    : widgets::DataControl<widgets::DateEdit>(parent) {
    followField([this] { DataChange(); }, [this] { UpdateData(); });
}

void TDBDateTimePicker::showFieldValue() {
    const data::Field* f = link_.field();
    setDateTime(f->isNull() ? 0.0 : f->asDateTime());
}

// A new record or a changed field. While the user edits an existing record the picker
// keeps what the user picked. Without a field (the data set closed) it shows no date, as the
// other controls show no text.
void TDBDateTimePicker::DataChange() {
    if (link_.field() == nullptr) {
        setDateTime(0.0);
        return;
    }
    if (!link_.isEditing() || link_.dataSet()->state() == data::DataSetState::Insert) {
        showFieldValue();
    }
}

void TDBDateTimePicker::UpdateData() {
    if (!hasValidText()) {
        throw data::Error(QStringLiteral("'%1' is geen geldige datum.").arg(text()));
    }
    data::Field* f = link_.field();
    if (isEmpty()) {
        f->clear();
    } else {
        f->setAsDateTime(dateTime());
    }
}

void TDBDateTimePicker::setDate(double d) {
    setDateTime(d);
    data::Field* f = link_.field();
    if (f == nullptr) {
        return;
    }
    const double stored = f->isNull() ? 0.0 : f->asDateTime();
    if (stored != dateTime()) {
        if (dateTime() == 0.0) {
            f->clear();
        } else {
            f->setAsDateTime(dateTime());
        }
        link_.setModified();
    }
}

void TDBDateTimePicker::showReadOnly() {
    const bool readOnly = !link_.canModify();
    widgets::DateEdit::setReadOnly(readOnly);
    widgets::paintReadOnly(*this, QPalette::Base, readOnlyColor_, readOnly);
}

// The user's first change puts the data set into edit state; refused when it cannot be
// changed or the edit fails.
bool TDBDateTimePicker::mayChange() {
    return link_.canModify() && widgets::runGuarded([this] { link_.edit(); });
}

void TDBDateTimePicker::change() {
    widgets::runGuarded([this] { link_.edit(); });
    link_.setModified();
    widgets::DateEdit::change();
}

void TDBDateTimePicker::keyDownEvent(QKeyEvent* event) {
    if (link_.isEditing()) {
        widgets::DateEdit::keyDownEvent(event);
    }
}

void TDBDateTimePicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        link_.reset();
        if (link_.field() != nullptr) {
            showFieldValue();
        }
    }
    widgets::DateEdit::keyPressEvent(event);
}

void TDBDateTimePicker::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!widgets::leavesControl(*event)) {
        return;
    }
    if (!commitOnExit()) {
        selectAll();
        return; // the picker keeps the focus and what the user typed
    }
    showValue();
}
