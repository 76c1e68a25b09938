/*
 * Tests the log-in dialog TFLogin with gtest. Most tests fill it with Vul from one sample
 * TLoginInvoer, find its controls by objectName and read the entries back with Lees.
 * RealDialogTest instead runs the whole log-on through MaakVerbinding, after ZetLoginScherm
 * installs the fixture's dialog. Because that dialog is modal, whenShown arms a repeating timer
 * that waits for it to become the active modal widget and then plays the user. SetUp redirects
 * folders and settings, and TearDown must undo that and clear the global log-in strings so later
 * tests start clean.
 */
#include "ui/FLogin.h"
#include "core/basis/Inlogwaarden.h"
#include "core/gegevens/ULogin.h"
#include "fb/Attachment.h"
#include "system/Folders.h"
#include "system/UserSettings.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestDatabase.h"
#include "testutils/TestPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Searches the whole widget tree under the dialog by objectName. A missing name records a
// non-fatal failure tagged with that name but still returns null, so every caller that
// dereferences the result relies on the lookup succeeding.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Shared input: two entries for the name box with the first one preselected, a user and password,
// and ToonGebruiker set so the user fields are asked for.
TLoginInvoer sample() {
    TLoginInvoer in;
    in.ServerTekst = QStringLiteral("op server \"dbhost\"");
    in.Lijst = {QStringLiteral("/home/anna/kervamo/personeel.kdb"),
                QStringLiteral("dbhost:/srv/kervamo/KV.kdb")};
    in.Naam = in.Lijst[0];
    in.Gebruiker = QStringLiteral("anna");
    in.Wachtwoord = QStringLiteral("geheim");
    in.ToonGebruiker = true;
    in.Map = QStringLiteral("/home/anna/kervamo");
    return in;
}

TEST(FLogin, ControlsCarryTheirNamesTextsAndHelp) {
    TFLogin f;
    f.Vul(sample());
    f.show();
    EXPECT_EQ(f.objectName(), QStringLiteral("FLogin"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Inloggen op Kervamo databestand"));
    // The help context is a dynamic Qt property; if it were never set, the invalid QVariant would
    // read as 0 here.
    EXPECT_EQ(f.property("helpContext").toInt(), 4370);
    EXPECT_EQ(f.width(), 430);
    EXPECT_GE(f.height(), 123);

    auto* lSelectie = child<QLabel>(f, "LSelectie");
    EXPECT_EQ(lSelectie->text(), QStringLiteral("Open Kervamo databestand"));
    EXPECT_EQ(lSelectie->toolTip(),
              QStringLiteral("Het nieuwe databestand heeft een nieuwe, bij voorkeur lege "
                             "directory nodig."));
    EXPECT_EQ(child<QLabel>(f, "Label1")->text(), QStringLiteral("op server \"dbhost\""));
    auto* naam = child<QComboBox>(f, "ENieuweDirnaam");
    EXPECT_TRUE(naam->isEditable());
    EXPECT_EQ(naam->width(), 322);
    EXPECT_EQ(naam->count(), 2);
    EXPECT_EQ(naam->currentText(), QStringLiteral("/home/anna/kervamo/personeel.kdb"));
    auto* browse = child<QPushButton>(f, "BBrowse");
    EXPECT_EQ(browse->text(), QStringLiteral("&Bladeren"));
    EXPECT_EQ(browse->toolTip(),
              QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    EXPECT_EQ(child<QLabel>(f, "LEGebruikerLabel")->text(), QStringLiteral("Gebruikersnaam"));
    EXPECT_EQ(child<QLabel>(f, "LEWachtwoordLabel")->text(), QStringLiteral("Wachtwoord"));
    EXPECT_EQ(child<QLineEdit>(f, "LEGebruiker")->text(), QStringLiteral("anna"));
    auto* wachtwoord = child<QLineEdit>(f, "LEWachtwoord");
    EXPECT_EQ(wachtwoord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QPushButton>(f, "OKBtn")->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(child<QPushButton>(f, "OKBtn")->isDefault());
    EXPECT_EQ(child<QPushButton>(f, "CancelBtn")->text(), QStringLiteral("&Annuleren"));
    // The user box comes first in the tab order, then the password.
    QWidget* next = child<QLineEdit>(f, "LEGebruiker")->nextInFocusChain();
    // Labels and other NoFocus widgets also sit in the focus chain, so they are skipped until the
    // next widget that can take focus.
    while (next != nullptr && next->focusPolicy() == Qt::NoFocus) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, wachtwoord);
}

TEST(FLogin, UserAndPasswordBoxesShowOnlyWhenAsked) {
    TFLogin f;
    // One dialog is refilled for both settings, so the second Vul must also show again what the
    // first one hid. isHidden is used because the dialog is never shown, and isVisible would be
    // false for every child.
    for (const bool show : {false, true}) {
        TLoginInvoer in = sample();
        in.ToonGebruiker = show;
        f.Vul(in);
        for (const char* name :
             {"LEGebruiker", "LEWachtwoord", "LEGebruikerLabel", "LEWachtwoordLabel"}) {
            EXPECT_EQ(child<QWidget>(f, name)->isHidden(), !show) << name;
        }
        // The user box stays enabled in both cases; only its visibility follows ToonGebruiker.
        EXPECT_TRUE(f.LEGebruiker->isEnabled());
    }
}

// With and without the user and password every control has a place of its own, and the
// buttons stand in a row below the fields.
TEST(FLogin, EveryControlHasItsOwnPlace) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        TFLogin f;
        TLoginInvoer in = sample();
        in.ToonGebruiker = show;
        f.Vul(in);
        // Showing the dialog and processing events lets the layout settle, so the geometries
        // compared below are final.
        f.show();
        QApplication::processEvents();
        QList<QWidget*> zichtbaar;
        // Only direct children are taken, because their geometry is in the dialog's own
        // coordinates, which is what f.rect() uses.
        for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible()) {
                zichtbaar << w;
            }
        }
        for (qsizetype i = 0; i < zichtbaar.size(); ++i) {
            EXPECT_TRUE(f.rect().contains(zichtbaar[i]->geometry()))
                << zichtbaar[i]->objectName().toStdString();
            // Each pair is compared once: with 8 visible controls that is 28 overlap checks.
            for (qsizetype j = i + 1; j < zichtbaar.size(); ++j) {
                EXPECT_FALSE(zichtbaar[i]->geometry().intersects(zichtbaar[j]->geometry()))
                    << zichtbaar[i]->objectName().toStdString() << " and "
                    << zichtbaar[j]->objectName().toStdString();
            }
        }
        // The lowest field is the password box when the user fields show and the name box
        // otherwise. Both buttons must start below it, and below the user box or, when that is
        // hidden, the browse button.
        const QWidget* onderste = show ? static_cast<QWidget*>(f.LEWachtwoord) : f.ENieuweDirnaam;
        for (const QPushButton* knop : {f.OKBtn, f.CancelBtn}) {
            EXPECT_GT(knop->geometry().top(), onderste->geometry().bottom());
            EXPECT_GT(knop->geometry().top(), f.LEGebruiker->isVisible()
                                                  ? f.LEGebruiker->geometry().bottom()
                                                  : f.BBrowse->geometry().bottom());
        }
    }
}

TEST(FLogin, OkAcceptsAndCancelRejectsWithTheEntries) {
    TFLogin f;
    f.Vul(sample());
    // open shows the dialog without blocking, so the clicks can follow directly and the result can
    // be read afterwards.
    f.open();
    f.ENieuweDirnaam->setEditText(QStringLiteral("dbhost:/srv/kervamo/KV.kdb"));
    f.LEGebruiker->setText(QStringLiteral("piet"));
    f.OKBtn->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    TLoginInvoer in;
    f.Lees(in);
    EXPECT_EQ(in.Naam, QStringLiteral("dbhost:/srv/kervamo/KV.kdb"));
    EXPECT_EQ(in.Gebruiker, QStringLiteral("piet"));
    // The password was never edited, so Lees returns the value Vul put in.
    EXPECT_EQ(in.Wachtwoord, QStringLiteral("geheim"));

    // The same dialog is reopened to check that Cancel sets Rejected after an earlier Accepted.
    f.open();
    f.CancelBtn->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST(FLogin, BrowsePutsTheChosenFileInTheNameBox) {
    testutils::ScriptedDialogs dialogs;
    TFLogin f;
    f.Vul(sample());
    // Answers are consumed in queue order: a path for the first browse, then an empty string for a
    // cancelled one.
    dialogs.answerFile(QStringLiteral("/data/ander.kdb"));
    dialogs.answerFile(QString()); // cancelled
    f.BBrowse->click();
    EXPECT_EQ(f.ENieuweDirnaam->currentText(), QStringLiteral("/data/ander.kdb"));
    // The cancelled second browse must leave the earlier choice in the box rather than clear it.
    f.BBrowse->click();
    EXPECT_EQ(f.ENieuweDirnaam->currentText(), QStringLiteral("/data/ander.kdb"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Open Kervamo databestand"));
    // The caption carries the description and the pattern, separated by a pipe.
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo databestand (*.kdb)|*.kdb"));
}

// The log-in with the real dialog: a timer plays the user on the modal dialog.
class RealDialogTest : public ::testing::Test {
protected:
    // Points the program folder, local app data and settings file into the temporary directory,
    // then installs this fixture's dialog so that MaakVerbinding shows it.
    void SetUp() override {
        sys::setProgramFolder(root.path());
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, root.path() + "/home");
        sys::setUserSettingsFile(root.path() + "/settings.conf");
        ZetLoginScherm(&scherm);
    }
    void TearDown() override {
        // Removes the installed dialog first, since it is a member that is destroyed with the
        // fixture.
        ZetLoginScherm(nullptr);
        sys::setProgramFolder({});
        sys::setSpecialFolder(sys::SpecialFolder::LocalAppData, {});
        sys::setUserSettingsFile({});
        Databasebestand.clear();
        Gebruikersnaam.clear();
        Wachtwoord.clear();
    }
    // The action runs only once the dialog is really on screen, because MaakVerbinding blocks in
    // the modal loop until the dialog closes.
    void whenShown(std::function<void(TFLogin&)> act) {
        auto* timer = new QTimer(qApp);
        // Polls every 10 ms. The timer is stopped and scheduled for deletion before act runs, so a
        // click that closes the dialog cannot set off a second round. Its parent is qApp, so it
        // lives on even if the dialog never appears.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            if (auto* f = qobject_cast<TFLogin*>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                timer->stop();
                act(*f);
            }
        });
        timer->start(10);
    }
    // Passes the global server, file, user, password and role. The success test below shows that
    // Databasebestand holds the chosen file afterwards.
    bool logOn() {
        return MaakVerbinding(attachment, Servernaam, Databasebestand, Gebruikersnaam, Wachtwoord,
                              SqlRol, protocol);
    }

    QTemporaryDir root;
    TFLoginScherm scherm;
    testutils::ScriptedDialogs dialogs;
    testutils::TestDatabase db;
    fb::Attachment attachment;
    std::uint8_t protocol = 99;
};

TEST_F(RealDialogTest, OkLogsOnToTheNameInTheBox) {
    whenShown([&](TFLogin& f) {
        f.ENieuweDirnaam->setEditText(db.path());
        f.OKBtn->click();
    });
    ASSERT_TRUE(logOn());
    EXPECT_EQ(attachment.params().database, db.path());
    EXPECT_EQ(Databasebestand, db.path());
}

TEST_F(RealDialogTest, CancelLogsOnNowhere) {
    whenShown([](TFLogin& f) { f.CancelBtn->click(); });
    EXPECT_FALSE(logOn());
    EXPECT_FALSE(attachment.isConnected());
    // A cancelled log-on must not raise any message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(FLogin, Screenshot) {
    TFLogin f;
    f.Vul(sample());
    f.show();
    // grab renders the widget directly, so no event loop pass is needed for the image.
    const QImage image = f.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 430);
    // The image is kept in the test output folder for inspection; the test only checks that saving
    // worked.
    const QString file = testutils::testOutputDir() + QStringLiteral("/FLogin.png");
    EXPECT_TRUE(image.save(file));
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
