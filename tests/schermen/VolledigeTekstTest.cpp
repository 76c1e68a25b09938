#include "HoofdvensterFixture.h"
#include "convert/convert.h"
#include "core/berekening/CheckCao.h"
#include "core/gegevens/ULogin.h"
#include "system/Translations.h"
#include "system/WidgetDialogs.h"
#include "ui/DNieuwDatabestand.h"
#include "ui/DRapportWerknemer.h"
#include "ui/FLogin.h"
#include "ui/FSplash.h"
#include "ui/FormAanstelling.h"
#include "ui/FormAbout.h"
#include "ui/FormFoutmeldingen.h"
#include "ui/FormJaar.h"
#include "ui/FormJaarkeuze.h"
#include "ui/FormLegenda.h"
#include "ui/FormRapGen2.h"
#include "ui/FormRooster.h"
#include "ui/FormWissenOudeData.h"
#include "ui/FormWizard.h"
#include "ui/frmAdminToolU.h"
#include "ui/frmOpties.h"
#include "ui/frmVerboseU.h"
#include "widgets/DateEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

using hoofdvenstertest::HoofdvensterTest;

// A mnemonic's "&" does not show; "&&" shows one.
QString ZonderEzelsbrug(const QString& tekst) {
    QString zichtbaar;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == QLatin1Char('&')) {
            if (i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('&')) {
                zichtbaar += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        zichtbaar += tekst[i];
    }
    return zichtbaar;
}

struct Ruimte {
    QString tekst;
    int nodig = 0;  // pixels the text takes
    int ruimte = 0; // pixels the control has for it
};

// The x of the text cursor at the start or the end of an edit's text, as the edit paints it
// (it scrolls its text so that the cursor shows).
int CursorX(QLineEdit& edit, bool eind) {
    if (eind) {
        edit.end(false);
    } else {
        edit.home(false);
    }
    edit.repaint();
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// The text a control shows and the room it has for it; nothing for controls that show no
// text of their own or wrap it.
std::optional<Ruimte> RuimteVan(QWidget& w) {
    const QFontMetrics maat = w.fontMetrics();
    if (auto* edit = qobject_cast<QLineEdit*>(&w)) {
        const QString tekst = edit->displayText();
        if (tekst.isEmpty()) {
            return std::nullopt;
        }
        // Scrolled to its start, the text begins at the left edge; scrolled to its end it
        // ends where there is room. A text that fits is not scrolled at all.
        const int positie = edit->cursorPosition();
        const int begin = CursorX(*edit, false);
        const int eind = CursorX(*edit, true);
        edit->setCursorPosition(positie);
        const int nodig = maat.horizontalAdvance(tekst);
        return Ruimte{tekst, nodig, eind - begin >= nodig - 1 ? nodig : eind - begin};
    }
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty()) {
            return std::nullopt;
        }
        int nodig = 0;
        if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            nodig = static_cast<int>(std::ceil(doc.idealWidth()));
        } else {
            const QString tekst =
                label->buddy() != nullptr ? ZonderEzelsbrug(label->text()) : label->text();
            for (const QString& regel : tekst.split(QLatin1Char('\n'))) {
                nodig = qMax(nodig, maat.horizontalAdvance(regel));
            }
        }
        const int ruimte =
            label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        return Ruimte{label->text(), nodig, ruimte};
    }
    if (auto* knop = qobject_cast<QAbstractButton*>(&w)) {
        const QString tekst = ZonderEzelsbrug(knop->text());
        if (tekst.isEmpty()) {
            return std::nullopt;
        }
        QStyleOptionButton optie;
        optie.initFrom(knop);
        optie.text = knop->text();
        optie.icon = knop->icon();
        optie.iconSize = knop->iconSize();
        QStyle::SubElement deel = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(knop) != nullptr) {
            deel = QStyle::SE_CheckBoxContents;
        } else if (qobject_cast<QRadioButton*>(knop) != nullptr) {
            deel = QStyle::SE_RadioButtonContents;
        } else if (qobject_cast<QPushButton*>(knop) == nullptr) {
            return std::nullopt; // tool buttons show icons
        }
        const int icoon = knop->icon().isNull() ? 0 : knop->iconSize().width() + 4;
        const int ruimte = knop->style()->subElementRect(deel, &optie, knop).width();
        return Ruimte{knop->text(), maat.horizontalAdvance(tekst) + icoon, ruimte};
    }
    if (auto* keuze = qobject_cast<QComboBox*>(&w); keuze != nullptr && !keuze->isEditable()) {
        const QString tekst = keuze->currentText();
        if (tekst.isEmpty()) {
            return std::nullopt;
        }
        QStyleOptionComboBox optie;
        optie.initFrom(keuze);
        optie.editable = false;
        optie.currentText = tekst;
        optie.frame = keuze->hasFrame();
        const QRect veld = keuze->style()->subControlRect(QStyle::CC_ComboBox, &optie,
                                                          QStyle::SC_ComboBoxEditField, keuze);
        const int icoon =
            keuze->itemIcon(keuze->currentIndex()).isNull() ? 0 : keuze->iconSize().width() + 4;
        // The label is drawn one pixel in from either side of the field.
        return Ruimte{tekst, maat.horizontalAdvance(tekst) + icoon, veld.width() - 2};
    }
    return std::nullopt;
}

// The widest date of `jaar` in the way a date field shows it.
QDate BreedsteDatum(int jaar, const std::function<QString(const QDate&)>& tekst,
                    const QFontMetrics& maat, QDate van = {}, QDate tot = {}) {
    QDate breedste;
    int breedte = -1;
    for (QDate d(jaar, 1, 1); d.year() == jaar; d = d.addDays(1)) {
        if ((van.isValid() && d < van) || (tot.isValid() && d > tot)) {
            continue;
        }
        const int b = maat.horizontalAdvance(tekst(d));
        if (b > breedte) {
            breedte = b;
            breedste = d;
        }
    }
    return breedste;
}

// Every date field of the window shows the widest date of the year.
void VulDatums(QWidget& venster, int jaar) {
    const QLocale nl(QLocale::Dutch, QLocale::Netherlands);
    for (auto* datum : venster.findChildren<widgets::DateEdit*>()) {
        const QString vorm = datum->displayFormat() == widgets::DateEdit::Format::Long
                                 ? QStringLiteral("dddd d MMMM yyyy")
                                 : QStringLiteral("dd-MM-yyyy");
        datum->setDate(BreedsteDatum(
            jaar, [&](const QDate& d) { return nl.toString(d, vorm); }, datum->fontMetrics()));
    }
    for (auto* datum : venster.findChildren<QDateEdit*>()) {
        const QDate d = BreedsteDatum(
            jaar,
            [&](const QDate& x) { return datum->locale().toString(x, datum->displayFormat()); },
            datum->fontMetrics(), datum->minimumDate(), datum->maximumDate());
        if (d.isValid()) {
            datum->setDate(d);
        }
    }
}

// The demo data on the main window; every form and dialog is opened at its default size with
// the widest date of the year in every date field, and every label, edit, date field, combo
// box and button must show its whole text.
class VolledigeTekst : public HoofdvensterTest {
protected:
    void SetUp() override {
        eerder_ = QLocale();
        sys::useDutchLocale(); // as the program does at start-up
        HoofdvensterTest::SetUp();
        opDialoog = [this](QDialog& d) {
            Controleer(d);
            if (const auto verder = binnen.find(d.objectName()); verder != binnen.end()) {
                verder->second(d);
            }
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        HoofdvensterTest::TearDown();
        QLocale::setDefault(eerder_);
    }

    void ControleerZichtbaar(QWidget& scherm) {
        VulDatums(scherm, jaar);
        QApplication::processEvents();
        for (QWidget* w : scherm.findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != &scherm || w->width() == 0) {
                continue;
            }
            // Cells of a grid show what their column leaves room for.
            bool inLijst = false;
            for (QWidget* o = w->parentWidget(); o != nullptr && o != &scherm;
                 o = o->parentWidget()) {
                inLijst = inLijst || qobject_cast<QAbstractItemView*>(o) != nullptr;
            }
            if (inLijst) {
                continue;
            }
            if (const std::optional<Ruimte> r = RuimteVan(*w); r && r->nodig > r->ruimte + 1) {
                gebreken.insert(QStringLiteral("%1/%2 (%3): \"%4\" needs %5 px, has %6")
                                    .arg(scherm.objectName(), w->objectName(),
                                         QString::fromLatin1(w->metaObject()->className()),
                                         r->tekst)
                                    .arg(r->nodig)
                                    .arg(r->ruimte));
            }
        }
    }

    // The window as it opens, and each page of its page controls in turn.
    void Controleer(QWidget& scherm) {
        gezien << scherm.objectName();
        if (!scherm.isVisible()) {
            scherm.show();
        }
        QApplication::processEvents();
        if (scherm.width() < sys::captionWidth(scherm)) {
            gebreken.insert(QStringLiteral("%1: caption \"%2\" needs %3 px, has %4")
                                .arg(scherm.objectName(), scherm.windowTitle())
                                .arg(sys::captionWidth(scherm))
                                .arg(scherm.width()));
        }
        ControleerZichtbaar(scherm);
        for (auto* tabs : scherm.findChildren<QTabWidget*>()) {
            const int was = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabEnabled(i)) {
                    tabs->setCurrentIndex(i);
                    ControleerZichtbaar(scherm);
                }
            }
            tabs->setCurrentIndex(was);
        }
        for (auto* stapel : scherm.findChildren<QStackedWidget*>()) {
            if (qobject_cast<QTabWidget*>(stapel->parentWidget()) != nullptr) {
                continue;
            }
            const int was = stapel->currentIndex();
            for (int i = 0; i < stapel->count(); ++i) {
                stapel->setCurrentIndex(i);
                ControleerZichtbaar(scherm);
            }
            stapel->setCurrentIndex(was);
        }
    }

    template <typename T, typename... A> void Open(A&&... argumenten) {
        auto form = std::make_unique<T>(std::forward<A>(argumenten)...);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        Controleer(*form);
        form->hide();
    }

    QLocale eerder_;
    QSet<QString> gebreken;
    QStringList gezien;
    // What to do in a dialog after it was checked (open the dialogs it opens).
    std::map<QString, std::function<void(QDialog&)>> binnen;
};

TEST_F(VolledigeTekst, EveryFormShowsItsWholeText) {
    Controleer(*venster);
    Open<TDOpties>(venster);
    Open<TFZoeken>(venster);
    Open<TFWerknemerselectie>(venster);
    Open<TFJaarkeuze>(venster);
    Open<TFrapportGenerator>(venster);
    Open<TDRapportWerknemers>(venster);
    Open<TFAanstelling>(venster);
    Open<TFWizardForm>(venster);
    Open<TfrmAdminTool>(venster);
    Open<TFAdminOpties>(venster);
    Open<TfrmVerbose>(venster);
    Open<TFAboutBox>(venster);
    Open<TDNieuwDatabestand>(venster);
    {
        // As it opens for a user who types a name, with the default password.
        TFLogin login;
        TLoginInvoer invoer;
        invoer.ToonGebruiker = true;
        invoer.Gebruiker = QStringLiteral("PERSONEELSZAKEN");
        invoer.Wachtwoord = QStringLiteral("masterkey");
        invoer.Naam = QStringLiteral("/home/anna/.local/share/KV/Demo_KV.KDB");
        login.Vul(invoer);
        Controleer(login);
    }
    Open<TFormSplash>();
    Open<TFWissenOudeData>(venster);
    Open<TForm1>();

    // The calendar, and from it the windows it opens.
    const auto klik = [](QDialog& d, const char* knop) {
        auto* k = d.findChild<QAbstractButton*>(QString::fromLatin1(knop));
        ASSERT_NE(k, nullptr) << knop;
        k->click();
    };
    binnen[QStringLiteral("FDagenkalender")] = [&](QDialog& k) {
        for (const char* knop : {"BDagInfo", "BRooster", "BVrijeDagenRoostering", "BWissen",
                                 "BControleer", "BLegenda"}) {
            klik(k, knop);
        }
        // The sickness button offers a menu for some employees: its first item.
        auto* ziekte = k.findChild<QAction*>(QStringLiteral("MIZiekte"));
        ASSERT_NE(ziekte, nullptr);
        ziekte->trigger();
        if (auto* legenda = k.findChild<TFLegenda*>(); legenda != nullptr) {
            Controleer(*legenda);
            legenda->close();
        }
    };
    binnen[QStringLiteral("FRooster")] = [&](QDialog& r) {
        klik(r, "BKopieer");
    };
    FDagenkalender = new TFDagenkalender(FWerknemer);
    venster->BDagenadministratie->click();
    for (const char* naam :
         {"FDagenkalender", "FDag", "FRooster", "FKopieRoosterweek", "FZiekmelding",
          "FVrijedagenRoostering", "FWissen", "FControleerRoostering", "FLegenda"}) {
        EXPECT_TRUE(gezien.contains(QString::fromLatin1(naam)))
            << naam << " was not opened; seen: " << gezien.join(' ').toStdString();
    }
    delete FDagenkalender.data();

    QStringList lijst = gebreken.values();
    lijst.sort();
    EXPECT_TRUE(lijst.isEmpty()) << lijst.join('\n').toStdString();
}

// The error list of the arrangements' check opens wide enough for its lines and shows their
// start.
TEST_F(VolledigeTekst, TheErrorListOpensWideEnoughAndUnscrolled) {
    TFFoutmeldingen lijst(venster);
    for (const QString& regel :
         CaoFoutregels(0xFF, QStringLiteral("Vermeulen-Hoogendoorn, Anne"), jaar)) {
        lijst.Memo1->appendPlainText(regel);
    }
    lijst.show();
    QApplication::processEvents();
    EXPECT_EQ(lijst.Memo1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(lijst.Memo1->horizontalScrollBar()->maximum(), 0);
}

// The letters of the legend's second column stand one under the other on every row,
// whatever the kind before them.
TEST(Legenda, TheSecondColumnOfLettersIsAligned) {
    TFLegenda legenda;
    legenda.show();
    QApplication::processEvents();
    std::vector<qreal> x;
    for (QTextBlock regel = legenda.MLetters->document()->begin(); regel.isValid();
         regel = regel.next()) {
        const QStringList delen = regel.text().split(QLatin1Char('\t'));
        if (delen.size() < 3) {
            continue;
        }
        const qsizetype positie =
            regel.text().size() - delen.last().size() - 1 - delen[delen.size() - 2].size();
        x.push_back(regel.layout()->lineAt(0).cursorToX(static_cast<int>(positie)));
    }
    ASSERT_EQ(x.size(), 6u);
    for (const qreal v : x) {
        EXPECT_NEAR(v, x.front(), 0.5);
    }
}

} // namespace
