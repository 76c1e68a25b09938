// The leave-arrangement wizard as the main window opens it: the commands each demo role may
// use, and the previews it opens while it is shown modally.

#include "HoofdvensterFixture.h"

#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "report/PreviewWindow.h"
#include "ui/FormRapGen2.h"
#include "ui/FormWizard.h"
#include "ui/RadioGroep.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

namespace hoofdvenstertest {
namespace {

std::int32_t EersteCao() {
    CDU->TbCao->first();
    return CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger();
}

// ---- Rights -------------------------------------------------------------------------------------

struct Rol {
    const char* gebruiker;
    bool lezen;     // may read leave arrangements
    bool schrijven; // may change them and their assignments
};

void PrintTo(const Rol& rol, std::ostream* uit) {
    *uit << rol.gebruiker;
}

class WizardRechten : public HoofdvensterTest, public ::testing::WithParamInterface<Rol> {
protected:
    QString Gebruiker() const override { return QString::fromLatin1(GetParam().gebruiker); }
};

TEST_P(WizardRechten, OpdrachtenVolgenDeRechtenOpVerlofregelingen) {
    const Rol rol = GetParam();
    EXPECT_EQ(venster->MIVerlofregelingenAssistent1->isEnabled(), rol.lezen);
    EXPECT_EQ(venster->ExporteerCAOverlofregeling1->isEnabled(), rol.lezen);
    EXPECT_EQ(venster->ImporteerCAOverlofregeling1->isEnabled(), rol.schrijven);
    if (!rol.lezen) {
        return;
    }
    TFWizardForm f(venster);
    for (const QPushButton* b : {f.BSave, f.BImporteerCao, f.BCaoVerwijderen, f.BToekennen}) {
        EXPECT_EQ(b->isEnabled(), rol.schrijven) << b->objectName().toStdString();
    }
    for (const QPushButton* b : {f.BExport, f.BAlleCao, f.BDezeCaoAfdrukken, f.BControleren}) {
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
    for (int item = 0; item < 3; ++item) {
        EXPECT_EQ(f.RGCaobewerken->Knop(item)->isEnabledTo(f.RGCaobewerken), rol.schrijven) << item;
    }
    EXPECT_EQ(f.RGExImport->Knop(1)->isEnabledTo(f.RGExImport), rol.schrijven);
    // The choice ready at the start is one the user may make.
    EXPECT_TRUE(f.RGCaobewerken->Knop(f.RGCaobewerken->ItemIndex())->isEnabled());

    // "Bewerk geselecteerde CAO" opens the wizard on changing the arrangement; a user who may
    // only read gets viewing instead: its page at once, not ten pages of a greyed choice.
    {
        TFWizardForm w(venster);
        w.ZetVoorinstelling({wizard::Groep::CaoBewerken, 1, EersteCao(), 0});
        const int gekozen = w.RGCaobewerken->ItemIndex();
        EXPECT_EQ(gekozen, rol.schrijven ? 1 : 3);
        EXPECT_TRUE(w.RGCaobewerken->Knop(gekozen)->isEnabled());
        w.BVolgende->click();
        w.BVolgende->click();
        EXPECT_EQ(w.PC->currentIndex(), rol.schrijven ? wizard::tsNaam : wizard::tsBekijken);
    }

    // The delete page as the main window's "Verwijder CAO" opens it: for a user who may only
    // read, the button is disabled, so nothing is asked and nothing is deleted.
    const std::int32_t nummer = EersteCao();
    f.ZetVoorinstelling({wizard::Groep::CaoBewerken, 2, nummer, 0});
    f.BVolgende->click();
    f.BVolgende->click();
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsBekijken);
    dialogs.clear();
    if (!rol.schrijven) {
        f.BCaoVerwijderen->click();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(CDU->TbCao->locate(QStringLiteral("CAONUMMER"), {nummer}));
    }
}

std::string RolNaam(const ::testing::TestParamInfo<Rol>& p) {
    return p.param.gebruiker;
}

INSTANTIATE_TEST_SUITE_P(DemoRollen, WizardRechten,
                         ::testing::Values(Rol{"BEHEERDER", true, true},
                                           Rol{"PERSONEELSZAKEN", true, true},
                                           Rol{"VERLOF", true, true}, Rol{"ROOSTER", true, true},
                                           Rol{"ZIEKTE", true, true}, Rol{"RAPPORT", true, false},
                                           Rol{"VERKOOP", false, false},
                                           Rol{"MEDEWERKER", false, false}),
                         RolNaam);

// ---- Previews from the wizard -------------------------------------------------------------------

class WizardVoorbeeld : public HoofdvensterTest {
protected:
    void SetUp() override {
        HoofdvensterTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        sys::setProgramFolder(testutils::outputDir()); // the report templates
        MaakRapportenmodule(venster);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<report::PreviewWindow*>(w) != nullptr) {
                delete w;
            }
        }
        ToonRapportvoorbeeld = nullptr;
        MaakRapportVoortgang = nullptr;
        DMRapporten.reset();
        HoofdvensterTest::TearDown();
    }

    static report::PreviewWindow* Voorbeeld() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<report::PreviewWindow*>(w); p && p->isVisible()) {
                return p;
            }
        }
        return nullptr;
    }
    // A click as the window system delivers it: a window that a modal dialog blocks gets
    // nothing.
    static void Klik(QWidget* knop) {
        QWidget* raam = knop->window();
        QTest::mouseClick(raam->windowHandle(), Qt::LeftButton, {},
                          knop->mapTo(raam, knop->rect().center()));
    }
    static void Toets(QWidget* raam, Qt::Key toets) {
        QTest::keyClick(raam->windowHandle(), toets);
    }
    static void Opruimen() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(WizardVoorbeeld, VoorbeeldUitDeAssistentIsTeBladerenTeExporterenEnTeSluiten) {
    // Enough arrangements for more than one page.
    for (int i = 1; i <= 40; ++i) {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        fb::execute(tx,
                    QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, FULLTIMEUREN) values "
                                   "(?, ?, 38)"),
                    {900 + i, QStringLiteral("Regeling %1").arg(i)});
        tx.commit();
    }
    CDU->TbCao->refresh();

    // The wizard as the main window shows it: modal.
    TFWizardForm f(venster);
    f.setWindowModality(Qt::ApplicationModal);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.RGCaobewerken->ZetItemIndex(3);
    f.BVolgende->click();
    f.DBCBKiesCao->setCurrentIndex(f.DBCBKiesCao->findData(EersteCao()));
    f.BVolgende->click();
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsBekijken);

    const struct {
        QPushButton* knop;
        bool escape; // close with Escape, else with "Sluiten"
    } gevallen[] = {{f.BAlleCao, true}, {f.BDezeCaoAfdrukken, false}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.knop->objectName().toStdString());
        Klik(g.knop);
        QPointer<report::PreviewWindow> p = Voorbeeld();
        ASSERT_FALSE(p.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
        if (g.knop == f.BAlleCao) {
            ASSERT_GT(p->report().pageCount(), 1);
            Klik(p->findChild<QToolButton*>(QStringLiteral("nextPage")));
            EXPECT_EQ(p->currentPage(), 1);
            Toets(p, Qt::Key_PageDown);
            EXPECT_EQ(p->currentPage(), std::min(2, p->report().pageCount() - 1));
        }
        const QString pdf = map.filePath(g.knop->objectName() + QStringLiteral(".pdf"));
        dialogs.answerFile(pdf);
        p->findChild<QAction*>(QStringLiteral("export_pdf"))->trigger();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0) << dialogs.texts().join('|').toStdString();
        if (g.escape) {
            Toets(p, Qt::Key_Escape);
        } else {
            Klik(p->findChild<QToolButton*>(QStringLiteral("close")));
        }
        Opruimen();
        EXPECT_TRUE(p.isNull());
        delete p.data(); // when it stayed open, so the next one is found
        EXPECT_TRUE(f.isVisible());
    }
    f.reject();
}

} // namespace
} // namespace hoofdvenstertest
