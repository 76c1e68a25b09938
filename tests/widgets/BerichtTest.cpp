#include "system/Translations.h"
#include "system/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What the message box showed before it was answered with its "No" button.
struct Gezien {
    QString titel;
    int breedte = 0;
    int titelbreedte = 0;
    QStringList knoppen;
};

Gezien ToonEnBeantwoord(const std::function<void()>& toon) {
    Gezien gezien;
    QTimer::singleShot(0, [&gezien] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box";
            return;
        }
        gezien.titel = box->windowTitle();
        gezien.breedte = box->width();
        gezien.titelbreedte = box->fontMetrics().horizontalAdvance(box->windowTitle());
        for (QAbstractButton* knop : box->buttons()) {
            gezien.knoppen << knop->text().remove(QLatin1Char('&'));
        }
        box->button(QMessageBox::No) != nullptr ? box->button(QMessageBox::No)->click()
                                                : box->reject();
    });
    toon();
    return gezien;
}

TEST(Bericht, CaptionsAndButtonsAreDutch) {
    ASSERT_TRUE(sys::installDutchTranslations());
    sys::WidgetDialogs dialogen;
    const struct {
        sys::MessageKind soort;
        const char* titel;
    } gevallen[] = {
        {sys::MessageKind::Error, "Fout"},
        {sys::MessageKind::Warning, "Waarschuwing"},
        {sys::MessageKind::Information, "Informatie"},
        {sys::MessageKind::Confirmation, "Bevestigen"},
    };
    for (const auto& g : gevallen) {
        sys::Button antwoord = sys::Button::None;
        const Gezien gezien = ToonEnBeantwoord([&] {
            antwoord =
                dialogen.messageDlg(QStringLiteral("Doorgaan?"), g.soort,
                                    sys::Button::Yes | sys::Button::No | sys::Button::Cancel, 0);
        });
        EXPECT_EQ(gezien.titel, QString::fromLatin1(g.titel));
        EXPECT_EQ(antwoord, sys::Button::No);
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Ja")))
            << gezien.knoppen.join(',').toStdString();
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Nee")));
        EXPECT_TRUE(gezien.knoppen.contains(QStringLiteral("Annuleren")));
    }
}

TEST(Bericht, ABoxIsAtLeastAsWideAsItsCaption) {
    sys::WidgetDialogs dialogen;
    const QString titel =
        QStringLiteral("Een heel lange titel van een bericht dat zelf maar kort is");
    const Gezien gezien = ToonEnBeantwoord([&] {
        dialogen.messageBox(QStringLiteral("Kort."), titel, sys::Button::Ok,
                            sys::MessageKind::Information);
    });
    EXPECT_EQ(gezien.titel, titel);
    EXPECT_GE(gezien.breedte, gezien.titelbreedte);
}

} // namespace
