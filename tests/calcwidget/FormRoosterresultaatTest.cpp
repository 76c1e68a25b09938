/*
 * Tests the roster result dialog shown by ToonRoosterresultaat. The fixture fills eight weeks of
 * seven days with work, a work break and ATV. It also installs a modal handler that records the
 * showing in `gezien` and hands the dialog to `gebruiker`, which each test sets before the call to
 * act as the user. The call returns the dialog's result. After OK it returns 1 and drops the
 * unticked kinds from `soorten` and from the buffer; after Annuleren it returns 2 and leaves both
 * as they were. In the read-only case the text is shown and the kinds are disabled.
 */
#include "ui/FormRoosterresultaat.h"
#include "core/rooster/CheckRooster.h"
#include "core/gegevens/WerknemerJaar.h"
#include "system/ModalDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds a child widget by object name; a missing one fails the test and reports its name.
template <typename T> T* Kind(QWidget& ouder, const char* naam) {
    T* w = ouder.findChild<T*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
}

// Runs the result dialog with `gebruiker` standing in for the user.
class Roosterresultaat : public ::testing::Test {
protected:
    void SetUp() override {
        buffer.Wis();
        for (int w = 1; w <= 8; ++w) {
            for (int d = 1; d <= 7; ++d) {
                // The third value of each time is end minus start: 0.7 − 0.3 = 0.4.
                buffer[w][d][rsWerk] = {0.3, 0.7, 0.4};
                buffer[w][d][rsWerkonderbreking] = {0.5, 0.52, 0.02};
                buffer[w][d][rsATV] = {0.6, 0.7, 0.1};
            }
        }
        // Returning form.result() passes on which button the user clicked.
        sys::setModalHandler([this](QDialog& form) {
            gezien = true;
            gebruiker(form);
            return form.result();
        });
    }
    // Removes the handler so later tests don't reuse a lambda that captures this fixture.
    void TearDown() override { sys::setModalHandler({}); }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2007);
    TRoosterbuffer buffer;
    std::function<void(QDialog&)> gebruiker;
    bool gezien = false;
};

TEST_F(Roosterresultaat, OkDropsTheUntickedKindsFromTheRoster) {
    // One bit per roster kind, shifted by its enum value.
    std::uint8_t soorten = (1 << rsWerk) | (1 << rsWerkonderbreking) | (1 << rsATV);
    gebruiker = [](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Roosterresultaat"));
        auto* groep = Kind<QGroupBox>(form, "GBRoosterresultaat");
        // First and last day 0 and 13 give the fourteen days from 1 to 14 January 2007.
        EXPECT_EQ(groep->title(), QStringLiteral("Rooster van 01-01-2007 t/m 14-01-2007"));
        EXPECT_TRUE(groep->isEnabled());
        EXPECT_FALSE(Kind<QPlainTextEdit>(form, "Memo1")->isVisibleTo(&form));
        struct Vak {
            const char* naam;
            const char* tekst;
            bool aan;
        };
        // A box is ticked and enabled exactly when its kind is in `soorten`, so the other kinds
        // can't be switched on.
        const Vak vakken[] = {
            {"CBWerkuren", "Werkuren geroosterd", true},
            {"CBWerkFlex", "Werkuren + Flexuren geroosterd", false},
            {"CBwo", "Werkonderbrekingen meegeroosterd", true},
            {"CBWO2", "2de Werkonderbrekingen meegeroosterd", false},
            {"CBatv", "ATV meegeroosterd", true},
            {"CBpzv", "Partieel Ziekteverlof meegeroosterd", false},
            {"CBpov", "Partieel Ouderschapsverlof meegeroosterd", false},
            {"CBpbv", "Partieel Bevallingsverlof meegeroosterd", false},
        };
        for (const Vak& vak : vakken) {
            auto* vakje = Kind<QCheckBox>(form, vak.naam);
            EXPECT_EQ(vakje->text(), QString::fromUtf8(vak.tekst));
            EXPECT_EQ(vakje->isChecked(), vak.aan) << vak.naam;
            EXPECT_EQ(vakje->isEnabled(), vak.aan) << vak.naam;
        }
        // Unticking the work-break box before OK is what the checks after the call test.
        Kind<QCheckBox>(form, "CBwo")->setChecked(false);
        Kind<QPushButton>(form, "BOk")->click();
    };
    EXPECT_EQ(ToonRoosterresultaat(*jaar, soorten, buffer, true, QString(), "Rooster", 0, 13), 1);
    EXPECT_TRUE(gezien);
    // Only the work-break bit is removed.
    EXPECT_EQ(soorten, (1 << rsWerk) | (1 << rsATV));
    for (int w = 1; w <= 8; ++w) {
        // Day 7 of each week has its work breaks cleared while its ATV stays.
        EXPECT_EQ(buffer[w][7][rsWerkonderbreking], TRoosterTijd{}) << w;
        EXPECT_EQ(buffer[w][7][rsATV], (TRoosterTijd{0.6, 0.7, 0.1})) << w;
    }
}

TEST_F(Roosterresultaat, CancelChangesNothing) {
    const TRoosterbuffer voor = buffer;
    std::uint8_t soorten = (1 << rsWerk) | (1 << rsWerkonderbreking) | (1 << rsATV);
    gebruiker = [](QDialog& form) {
        Kind<QCheckBox>(form, "CBwo")->setChecked(false);
        Kind<QCheckBox>(form, "CBatv")->setChecked(false);
        auto* annuleren = Kind<QPushButton>(form, "BitBtn1");
        EXPECT_EQ(annuleren->text(), QStringLiteral("Annuleren"));
        annuleren->click();
    };
    // Cancel returns 2 and ignores both unticked boxes.
    EXPECT_EQ(ToonRoosterresultaat(*jaar, soorten, buffer, true, QString(), "Rooster", 0, 13), 2);
    EXPECT_EQ(soorten, (1 << rsWerk) | (1 << rsWerkonderbreking) | (1 << rsATV));
    EXPECT_EQ(buffer[3][2][rsWerkonderbreking], voor[3][2][rsWerkonderbreking]);
    EXPECT_EQ(buffer[3][2][rsATV], voor[3][2][rsATV]);
}

TEST_F(Roosterresultaat, AReadOnlyResultWithItsText) {
    std::uint8_t soorten = 1 << rsWerk;
    gebruiker = [](QDialog& form) {
        auto* memo = Kind<QPlainTextEdit>(form, "Memo1");
        EXPECT_TRUE(memo->isVisibleTo(&form));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Dag 3 overgeslagen."));
        EXPECT_FALSE(Kind<QGroupBox>(form, "GBRoosterresultaat")->isEnabled());
        Kind<QPushButton>(form, "BOk")->click();
    };
    // In read-only mode (false) with a text, the memo is shown and the kinds are disabled;
    // `soorten` comes back unchanged.
    EXPECT_EQ(ToonRoosterresultaat(*jaar, soorten, buffer, false, "Dag 3 overgeslagen.", "Controle",
                                   7, 20),
              1);
    EXPECT_EQ(soorten, 1 << rsWerk);
}

} // namespace
