/*
 * Builds the ten tool buttons in one row in the order of Button and maps each click to one DataSet
 * call. As a private DataLink it hears the data source's active, editing and record-wide data
 * changes, and on each it enables the buttons again from bof and eof, canModify and the editing
 * state; a change of the widget's own enabled state does the same. A click runs the form's hook,
 * then the action; a std::exception from either is shown and the clicked signal is skipped.
 */
#include "DBNavigator.h"

#include "DataSource.h"
#include "Glyphs.h"
#include "data/DataSet.h"
#include "system/ShowException.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace widgets {
namespace {

struct ButtonLook {
    const char* name;
    const char* hint;
    glyphs::Navigator glyph;
};

// Indexed by a Button's numeric value, so the entries must stay in the enum's order.
constexpr std::array<ButtonLook, DBNavigator::kButtonCount> kLooks = {{
    {"first", "First record", glyphs::Navigator::First},
    {"prior", "Prior record", glyphs::Navigator::Prior},
    {"next", "Next record", glyphs::Navigator::Next},
    {"last", "Last record", glyphs::Navigator::Last},
    {"insert", "Insert record", glyphs::Navigator::Insert},
    {"delete", "Delete record", glyphs::Navigator::Delete},
    {"edit", "Edit record", glyphs::Navigator::Edit},
    {"post", "Post edit", glyphs::Navigator::Post},
    {"cancel", "Cancel edit", glyphs::Navigator::Cancel},
    {"refresh", "Refresh data", glyphs::Navigator::Refresh},
}};

// Relies on Button's default values 0 to 9, matching kLooks and buttons_.
std::size_t indexOf(DBNavigator::Button b) {
    return static_cast<std::size_t>(b);
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].name));
        b->setIcon(glyphs::navigator(kLooks[i].glyph));
        b->setToolTip(QString::fromLatin1(kLooks[i].hint));
        // The buttons take no focus: the control being edited keeps it, and its text is
        // written when Post saves the record.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFixedHeight(25);
        b->setMinimumWidth(23);
        // Button i is the i-th enum value, the same index kLooks and buttons_ use.
        const auto which = static_cast<Button>(i);
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    enableButtons();
}

// Any button not in the list is hidden; an empty list hides every button.
void DBNavigator::setVisibleButtons(const QList<Button>& buttons) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setVisible(buttons.contains(static_cast<Button>(i)));
    }
}

// isHidden reports the button's own setting, so the answer holds even while the navigator itself
// is not shown.
QList<DBNavigator::Button> DBNavigator::visibleButtons() const {
    QList<Button> visible;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (!buttons_[i]->isHidden()) {
            visible.append(static_cast<Button>(i));
        }
    }
    return visible;
}

void DBNavigator::setHints(const QStringList& hints) {
    // Stops at the shorter of the list and the buttons: three hints set First, Prior and Next, and
    // extra hints are ignored.
    for (qsizetype i = 0; i < hints.size() && i < kButtonCount; ++i) {
        buttons_[static_cast<std::size_t>(i)]->setToolTip(hints[i]);
    }
}

QToolButton* DBNavigator::button(Button which) const {
    return buttons_[indexOf(which)];
}

void DBNavigator::click(Button which) {
    // Without an active data set nothing runs: no hook, no action, no signal.
    if (!isActive()) {
        return;
    }
    try {
        // The enabled state is not checked, so a direct call runs the hook and action even for a
        // disabled button.
        if (beforeAction_ && !beforeAction_(which)) {
            return;
        }
        act(which);
    } catch (const std::exception& e) {
        sys::showException(e);
        return;
    }
    Q_EMIT clicked(which);
}

void DBNavigator::act(Button which) {
    // Read again after the hook, which may have changed the data source.
    data::DataSet* ds = dataSet();
    if (ds == nullptr) {
        return; // the hook closed or removed it
    }
    switch (which) {
    case Button::First:
        ds->first();
        break;
    case Button::Prior:
        ds->prior();
        break;
    case Button::Next:
        ds->next();
        break;
    case Button::Last:
        ds->last();
        break;
    case Button::Insert:
        ds->insert();
        break;
    case Button::Delete:
        ds->remove();
        break;
    case Button::Edit:
        ds->edit();
        break;
    case Button::Post:
        ds->post();
        break;
    case Button::Cancel:
        ds->cancel();
        break;
    case Button::Refresh:
        ds->refresh();
        break;
    }
}

void DBNavigator::enableButtons() {
    // A disabled navigator counts as inactive, which turns every button off, Refresh included.
    const bool enabled = isEnabled();
    const bool active = enabled && isActive();
    const data::DataSet* ds = dataSet();
    // For example on the first row bof is true, so First and Prior are off while Next and Last
    // stay on; an empty data set has both bof and eof, turning off all four and Delete.
    const bool up = active && !ds->bof();
    const bool down = active && !ds->eof();
    const bool modify = active && canModify();
    // Not tied to active here, but Post and Cancel also need modify, which is false whenever the
    // data set is inactive.
    const bool editing = isDataSetEditing();
    const auto set = [this](Button b, bool on) {
        buttons_[indexOf(b)]->setEnabled(on);
    };
    set(Button::First, up);
    set(Button::Prior, up);
    set(Button::Next, down);
    set(Button::Last, down);
    set(Button::Insert, modify);
    set(Button::Delete, modify && !(ds->bof() && ds->eof()));
    set(Button::Edit, modify && !editing);
    set(Button::Post, modify && editing);
    set(Button::Cancel, modify && editing);
    set(Button::Refresh, active);
}

void DBNavigator::activeChanged() {
    enableButtons();
}

void DBNavigator::dataSetChanged(const data::Field* field) {
    // A non-null field means one field's value changed, which cannot change any button; only
    // record-wide changes enable the buttons again.
    if (field == nullptr) {
        enableButtons();
    }
}

void DBNavigator::editingChanged() {
    enableButtons();
}

void DBNavigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // isEnabled is an input of enableButtons, so a change of it must run it again.
    if (event->type() == QEvent::EnabledChange) {
        enableButtons();
    }
}

} // namespace widgets
