/*
 * SetUp opens the in-memory employee data set, ordered by employee number, behind one data source
 * and builds the form on that source: a navigator, one bound control of each kind and a grid. The
 * radio group and the checkbox both edit GESLACHT, so one field change shows in two controls.
 * Tests drive the form through focus and press and read values back through field, while
 * ScriptedDialogs answers any dialog the controls raise.
 */
#pragma once

#include "MemoryTables.h"
#include "testutils/ScriptedDialogs.h"
#include "ui/DBDateTimePicker.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBMemo.h"
#include "widgets/DBNavigator.h"
#include "widgets/DBRadioGroup.h"
#include "widgets/DataSource.h"

#include <QApplication>
#include <QFormLayout>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

// A small employee form with one control of each kind on the employees in memory, shown
// and active so that the controls can take the focus.
class BoundForm : public ::testing::Test {
protected:
    using Nav = widgets::DBNavigator::Button;

    void SetUp() override {
        employees.setProvider(table);
        employees.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
        employees.open();
        source.setDataSet(&employees);

        auto* layout = new QFormLayout(&form);
        navigator = new widgets::DBNavigator(&form);
        navigator->setDataSource(&source);
        layout->addRow(navigator);
        name = bind(new widgets::DBLineEdit(&form), "NAAM");
        layout->addRow(QStringLiteral("&Naam"), name);
        department = bind(new widgets::DBComboBox(&form), "AFDELING");
        department->setSorted(true);
        department->setItems({QStringLiteral("Keuken"), QStringLiteral("Balie")});
        layout->addRow(QStringLiteral("&Afdeling"), department);
        birth = bind(new TDBDateTimePicker(&form), "GEBOORTEDATUM");
        layout->addRow(QStringLiteral("&Geboortedatum"), birth);
        gender = bind(new widgets::DBRadioGroup(&form), "GESLACHT");
        gender->setTitle(QStringLiteral("Geslacht"));
        gender->setColumns(2);
        gender->setItems({QStringLiteral("M"), QStringLiteral("V")});
        layout->addRow(gender);
        // Bound to the same field as the radio group: checked stands for V and unchecked for M.
        female = bind(new widgets::DBCheckBox(&form), "GESLACHT");
        female->setText(QStringLiteral("Vrouw"));
        female->setValueChecked(QStringLiteral("V"));
        female->setValueUnchecked(QStringLiteral("M"));
        layout->addRow(female);
        notes = bind(new widgets::DBMemo(&form), "AANTEKENINGEN");
        notes->setFixedHeight(60);
        layout->addRow(QStringLiteral("Aantekeningen"), notes);
        grid = new widgets::DBGrid(&form);
        grid->setDataSource(&source);
        // Three columns: the number (width 40, last flag true), the name (width 120), and the
        // department with an empty title, zero width and a pick list of Balie and Keuken.
        grid->setColumns({{QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("Nr"), 40, {}, true},
                          {QStringLiteral("NAAM"), QStringLiteral("Naam"), 120, {}, false},
                          {QStringLiteral("AFDELING"),
                           {},
                           0,
                           {QStringLiteral("Balie"), QStringLiteral("Keuken")}}});
        grid->setFixedHeight(130);
        layout->addRow(grid);

        form.resize(420, 460);
        form.show();
        // The window is made active and waited for, since controls in an inactive window do not
        // take the focus. If the wait fails, the ASSERT stops SetUp and the test body is skipped.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Returns the control it was given, so creating, binding and storing it fit in one statement.
    template <typename T> T* bind(T* control, const char* field) {
        control->setDataSource(&source);
        control->setDataField(QString::fromLatin1(field));
        return control;
    }

    data::Field& field(const char* fieldName) {
        return employees.fieldByName(QString::fromLatin1(fieldName));
    }

    // Gives a control the focus the way the user does, so that leaving it counts.
    static void focus(QWidget* w) {
        // processEvents delivers the focus events before the call returns, so the control counts
        // as entered by the time the test goes on.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    void press(Nav button) { QTest::mouseClick(navigator->button(button), Qt::LeftButton); }

    // Members are destroyed in reverse order: the form and its controls first, then the source,
    // the data set and the table, and the dialogs last, so they stay installed until every control
    // is gone.
    testutils::ScriptedDialogs dialogs;
    std::shared_ptr<data::MemoryProvider> table = memtables::staff();
    data::DataSet employees;
    widgets::DataSource source;
    QWidget form; // owns the controls; goes before the data source and the data set
    widgets::DBNavigator* navigator = nullptr;
    widgets::DBLineEdit* name = nullptr;
    widgets::DBComboBox* department = nullptr;
    TDBDateTimePicker* birth = nullptr;
    widgets::DBRadioGroup* gender = nullptr;
    widgets::DBCheckBox* female = nullptr;
    widgets::DBMemo* notes = nullptr;
    widgets::DBGrid* grid = nullptr;
};
