/*
 * Binds a tristate check box to a field. showField turns the field's text into a check state, and
 * nextCheckState turns a click into an edit of the data set. writeField, called back through
 * followField, turns the state back into text. Each state has a ';'-separated list of texts, and
 * only the first text of each list is ever written.
 */
#include "DBCheckBox.h"

#include "data/Collation.h"
#include "data/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {
namespace {

// True when the text equals any ';'-separated entry, ignoring case. For example, "y" matches
// "Yes;Y;1".
bool matches(const QString& text, const QString& values) {
    const QStringList list = values.split(QLatin1Char(';'));
    return std::any_of(list.begin(), list.end(), [&](const QString& v) {
        return data::collation::equalsIgnoringCase(text, v);
    });
}

} // namespace

DBCheckBox::DBCheckBox(QWidget* parent)
    : DataControl<QCheckBox>(parent) {
    setTristate(true); // greyed shows a value that is neither; a click never gives it
    followField([this] { showField(); }, [this] { writeField(); });
}

void DBCheckBox::writeField() {
    data::Field* f = link_.field();
    switch (checkState()) {
    case Qt::Checked:
        f->setAsString(valueChecked_.section(QLatin1Char(';'), 0, 0));
        break;
    case Qt::Unchecked:
        f->setAsString(valueUnchecked_.section(QLatin1Char(';'), 0, 0));
        break;
    // The greyed state clears the field instead of writing a text.
    case Qt::PartiallyChecked:
        f->clear();
        break;
    }
}

void DBCheckBox::setValueChecked(const QString& value) {
    valueChecked_ = value;
    showField();
}

void DBCheckBox::setValueUnchecked(const QString& value) {
    valueUnchecked_ = value;
    showField();
}

void DBCheckBox::showField() {
    const data::Field* f = link_.field();
    // A missing field, a null value and a text in neither list all show greyed. The checked list
    // is tested first, so a text in both lists shows checked.
    Qt::CheckState state = Qt::PartiallyChecked;
    if (f != nullptr && !f->isNull()) {
        const QString text = f->asString();
        if (matches(text, valueChecked_)) {
            state = Qt::Checked;
        } else if (matches(text, valueUnchecked_)) {
            state = Qt::Unchecked;
        }
    }
    setCheckState(state);
}

void DBCheckBox::showReadOnly() {
    paintReadOnly(*this, QPalette::Window, readOnlyColor_, !link_.canModify());
    setAutoFillBackground(readOnlyColor_.isValid());
}

void DBCheckBox::nextCheckState() {
    // Alternates only between checked and unchecked, so a greyed box goes to checked and clicking
    // never makes it greyed.
    const Qt::CheckState next = checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // The box changes only after the data set has accepted the edit; when the edit is refused, the
    // click has no effect.
    if (link_.canModify() && beginEdit()) {
        setCheckState(next);
        link_.setModified();
    }
}

void DBCheckBox::keyPressEvent(QKeyEvent* event) {
    if (!dropChangeOnEsc(event)) {
        QCheckBox::keyPressEvent(event);
    }
}

void DBCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    // The base handler runs first, and then the value is written when the box loses focus.
    commitOnFocusOut(event);
}

} // namespace widgets
