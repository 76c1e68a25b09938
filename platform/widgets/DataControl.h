#pragma once

#include "DataSource.h"
#include "FieldDataLink.h"
#include "Make.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>

namespace widgets {

// Every data-aware control answers with its field link, so a form or a grid can reach the
// field behind any control.
class DataAware {
public:
    virtual ~DataAware() = default;
    virtual FieldDataLink* dataLink() = 0;
};

// The field link of a widget that is a data-aware control; null for any other widget.
FieldDataLink* dataLinkOf(QWidget* widget);

// Whether a key press changes the text of an edit: a character, deleting, cutting, pasting,
// undo and redo. Moving the cursor and selecting do not.
bool isEditingKey(const QKeyEvent& event);

// Whether losing the focus means the user left the control, not that another window (a
// message, a menu, another program) came to the front.
bool leavesControl(const QFocusEvent& event);

// Paints the background role of a widget in the read-only colour while it is read-only;
// an invalid colour leaves the widget's own palette alone.
void paintReadOnly(QWidget& widget, QPalette::ColorRole role, const QColor& color, bool readOnly);

// The part of the data-aware controls that does not depend on the kind of control: the data
// source, field and read-only settings of the field link, the colour a form gives read-only
// controls, and the guarded steps of editing.
template <class Base> class DataControl : public Base, public DataAware {
public:
    explicit DataControl(QWidget* parent = nullptr)
        : Base(parent) {}

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    QString dataField() const { return link_.fieldName(); }
    // The control never changes the field, even when the data set may be changed. A control
    // is read-only also while its data set or field is.
    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }
    bool isReadOnly() const { return link_.isReadOnly(); }
    // The background while the control cannot change its field; none by default.
    void setReadOnlyColor(const QColor& color) {
        readOnlyColor_ = color;
        showReadOnly();
    }
    QColor readOnlyColor() const { return readOnlyColor_; }
    data::Field* field() const { return link_.field(); }
    FieldDataLink* dataLink() override { return &link_; }

protected:
    // Shows whether the control can change its field (link_.canModify()).
    virtual void showReadOnly() = 0;

    // Called once by the control's constructor: show shows the field's value, write writes
    // the control's value into the field; read-only follows the link's state.
    void followField(std::function<void()> show, std::function<void()> write) {
        link_.onDataChange = show;
        link_.onActiveChange = [this] {
            showReadOnly();
        };
        link_.onEditingChange = [this] {
            showReadOnly();
        };
        link_.onUpdateData = std::move(write);
        showReadOnly();
        show();
    }

    // The user's first change: the data set goes into edit state. False when it cannot.
    bool beginEdit() {
        return link_.isEditing() || (runGuarded([this] { link_.edit(); }) && link_.isEditing());
    }
    // Leaving the control writes its change; when that fails the error is shown and the
    // control takes the focus back, keeping what the user typed.
    bool commitOnExit() {
        if (!link_.isModified() || runGuarded([this] { link_.updateRecord(); })) {
            return true;
        }
        this->setFocus();
        return false;
    }

    // Esc drops a change that has not been written; true when it did.
    bool dropChangeOnEsc(QKeyEvent* event) {
        if (event->key() != Qt::Key_Escape || !link_.isModified()) {
            return false;
        }
        link_.reset();
        event->accept();
        return true;
    }
    // Losing the focus to another control writes the change.
    void commitOnFocusOut(QFocusEvent* event) {
        if (leavesControl(*event)) {
            commitOnExit();
        }
    }

    FieldDataLink link_;
    QColor readOnlyColor_;
};

} // namespace widgets
