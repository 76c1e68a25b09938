/*
 * Checks that pressing F1 in each window asks for the help topic of the focused control. Each
 * case's Maker creates the window, hands its ownership to the unique_ptr it is given and returns
 * the control to focus. The loop then shows and activates the window, focuses that control,
 * presses F1 and compares the contexts RecordingHelp recorded with the expected number. The
 * copy-week case also builds a roster editor in `rooster`, which outlives the dialog until the end
 * of its iteration.
 */
#include "testutils/RecordingHelp.h"
#include "ui/DKopieRoosterweek.h"
#include "ui/DOptie.h"
#include "ui/FLogin.h"
#include "ui/FormControleerRoostering.h"
#include "ui/FormRooster.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Makes a window of kind T and chooses the control in it that gets the focus.
using Maker = std::function<QWidget*(std::unique_ptr<QWidget>&)>;

// The year the calendar's windows work on.
TWerknemerJaar& VensterJaar() {
    // Function-local static, so every window built by this test shares one year object that lives
    // until program exit.
    static const auto jaar = std::make_unique<TWerknemerJaar>();
    return *jaar;
}

template <typename T> Maker Venster(QWidget* (*kies)(T&), int pagina = -1) {
    return [kies, pagina](std::unique_ptr<QWidget>& w) {
        T* f = nullptr;
        // Chosen at compile time: window types whose constructor takes the year get the shared
        // one, the others are default-constructed.
        if constexpr (std::is_constructible_v<T, TWerknemerJaar&>) {
            f = new T(VensterJaar());
        } else {
            f = new T;
        }
        w.reset(f);
        if constexpr (std::is_same_v<T, TDOpties>) {
            f->PCOpties->setCurrentIndex(pagina);
        }
        return kies(*f);
    };
}

// F1 in a window asks for the topic of the control that has the focus (or of the part of the
// window that holds it), the way a user presses it.
TEST(HulpBijF1, EachWindowAnswersWithTheTopicOfTheFocusedControl) {
    std::unique_ptr<TFRooster> rooster; // the copy-week dialog works on a roster editor
    using R = TFRooster;
    using C = TFControleerRoostering;
    using O = TDOpties;
    const struct {
        const char* naam;
        Maker maak;
        int context;
    } gevallen[] = {
        {"rooster, data", Venster<R>([](R& f) -> QWidget* { return f.CBRoosterperioden; }), 4130},
        {"rooster, roosteren", Venster<R>([](R& f) -> QWidget* { return f.CBRooster; }), 4140},
        {"rooster, tabel", Venster<R>([](R& f) -> QWidget* { return f.SGRooster; }), 4150},
        {"rooster, knoppen", Venster<R>([](R& f) -> QWidget* { return f.BOpties; }), 4200},
        {"rooster, help", Venster<R>([](R& f) -> QWidget* { return f.BHelp; }), 4000},
        {"kopieer week",
         [&rooster](std::unique_ptr<QWidget>& w) -> QWidget* {
             // The copy-week dialog takes the editor by reference, so the editor must exist before
             // it and stay alive while the dialog does.
             rooster = std::make_unique<TFRooster>(VensterJaar());
             auto* d = new TFKopieRoosterweek(*rooster);
             w.reset(d);
             return d->SEVanWeek;
         },
         8506},
        {"controle, goedkeuring", Venster<C>([](C& f) -> QWidget* { return f.CBGoedkeuring; }),
         8789},
        {"controle, help", Venster<C>([](C& f) -> QWidget* { return f.BHelp; }), 4210},
        {"opties, algemeen", Venster<O>([](O& f) -> QWidget* { return f.SEDuurTaakcyclus; }, 0),
         3980},
        {"opties, roosteren", Venster<O>([](O& f) -> QWidget* { return f.CBToondata; }, 1), 4060},
        {"opties, feestdagen", Venster<O>([](O& f) -> QWidget* { return f.CBNieuwjaar; }, 2), 4070},
        {"opties, ziekte",
         Venster<O>([](O& f) -> QWidget* { return f.CBBijZiekteVerlofterugboeken; }, 3), 4390},
        {"opties, tabbladen", Venster<O>([](O& f) -> QWidget* { return f.PCOpties->tabBar(); }, 2),
         4050},
        {"inloggen", Venster<TFLogin>([](TFLogin& f) -> QWidget* { return f.LEGebruiker; }), 4370},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        testutils::RecordingHelp hulp;
        std::unique_ptr<QWidget> venster;
        // `venster` owns the window; `focus` is a non-owning pointer into it.
        QWidget* focus = g.maak(venster);
        venster->show();
        QApplication::setActiveWindow(venster.get());
        // The window must be active before setFocus can make the control the application's focus
        // widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(venster.get()));
        ASSERT_TRUE(focus->isVisible());
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_F1);
        // Exactly one help request is expected, carrying the case's context.
        EXPECT_EQ(hulp.contexts, QList<int>{g.context});
        // The dialog is destroyed before the roster editor it refers to.
        venster.reset();
        rooster.reset();
    }
}

} // namespace
