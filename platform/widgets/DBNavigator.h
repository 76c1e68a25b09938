#pragma once

#include "DataLink.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace widgets {

// The buttons that move through a data set and edit it: first, prior, next, last, insert,
// delete, edit, post, cancel and refresh. The moving buttons are enabled away from the
// first or last row; insert, delete, edit, post and cancel only when the data set may be
// changed (and delete when there is a row, edit while browsing, post and cancel while
// editing). Post saves the record, text still in a control included.
//
// Before a button acts the form's before-action hook runs: it may do work of its own (post
// and apply before moving) or stop the action by returning false or by throwing, in which
// case the error is shown as the application shows errors. A delete asks nothing by itself:
// the question is the form's, in its hook. After the action the clicked() signal follows.
class DBNavigator : public QWidget, private DataLink {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Button)
    static constexpr int kButtonCount = 10;
    using BeforeAction = std::function<bool(Button)>;

    explicit DBNavigator(QWidget* parent = nullptr);

    using DataLink::dataSource;
    using DataLink::setDataSource;
    void setVisibleButtons(const QList<Button>& buttons);
    QList<Button> visibleButtons() const;
    // The buttons' hints in button order; a shorter list leaves the others as they are.
    void setHints(const QStringList& hints);
    void setBeforeAction(BeforeAction hook) { beforeAction_ = std::move(hook); }
    QToolButton* button(Button which) const;
    // What a click on the button does (also when it is disabled or hidden).
    void click(Button which);

Q_SIGNALS:
    // After a button's action; not when the hook or the action stopped it.
    void clicked(widgets::DBNavigator::Button button);

protected:
    void activeChanged() override;
    void dataSetChanged(const data::Field* field) override;
    void editingChanged() override;
    void changeEvent(QEvent* event) override;

private:
    void enableButtons();
    void act(Button which);

    std::array<QToolButton*, kButtonCount> buttons_{};
    BeforeAction beforeAction_;
};

} // namespace widgets
