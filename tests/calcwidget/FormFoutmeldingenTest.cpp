/*
 * Tests the error form for leave arrangements. Each ToonCaoFouten call appends one line per set
 * flag to the read-only memo, naming the employee and the year. The form closes as accepted
 * through its BitBtn1 button.
 */
#include "ui/FormFoutmeldingen.h"
#include "core/berekening/CheckCao.h"
#include "system/ModalDialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(FFoutmeldingen, CollectsTheLinesOfSeveralEmployeesAndClosesWithOk) {
    TFFoutmeldingen form;
    EXPECT_EQ(form.objectName(), QStringLiteral("FFoutmeldingen"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Fouten"));
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());

    // No flags add nothing and return 0.
    EXPECT_EQ(ToonCaoFouten(form, 0, QStringLiteral("A. Bakker"), 2007), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // Two flags give two lines, but the call returns 1.
    EXPECT_EQ(ToonCaoFouten(form, CaoOnbekend | CaoDekking, QStringLiteral("P. de Vries"), 2007),
              1);
    EXPECT_EQ(ToonCaoFouten(form, CaoOverlap, QStringLiteral("J. Smit"), 2007), 1);
    EXPECT_EQ(memo->toPlainText().split(u'\n'),
              QStringList({"Onbekende verlofregeling toegekend bij P. de Vries",
                           "Toegekende verlofregelingen voor 2007 overlappen of dekken jaar "
                           "onvolledig bij P. de Vries",
                           "Geldigheidsdata toegekende verlofregelingen overlappen bij J. Smit"}));

    // Stands in for the user by clicking the button, then returns the result the click set.
    sys::setModalHandler([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        return dialog.result();
    });
    EXPECT_EQ(sys::execModal(form), QDialog::Accepted);
    sys::setModalHandler({});
}

} // namespace
