/*
 * Copies data-set rows into plain row vectors and hands them to the year loaders: one employee's
 * day rows go to JaarDagen for a year, and every appointment row goes to LaadJaarAanstellingen,
 * whose result is returned. WisLaatsteRoosterbuffer empties the last roster buffer.
 */
#include "ui/Dagvoorbereiding.h"

#include "core/CheckRooster.h"
#include "core/DagRijen.h"
#include "core/JaarDagen.h"
#include "core/WerknemerData.h"
#include "data/ControlsDisabled.h"

#include <vector>

void LaadJaarDagenUit(data::DataSet& dag, std::int32_t werknemer, int jaar) {
    std::vector<TDagRij> rijen;
    {
        // The inner scope limits the ControlsDisabled guard to reading the rows; LaadJaarDagen
        // runs after it ends.
        data::ControlsDisabled stil(&dag);
        // The range on the employee number limits the loop below to that employee's rows.
        dag.setRange({werknemer}, {werknemer});
        const data::Field& datum = dag.fieldByName(QStringLiteral("DAG"));
        const data::Field& soort = dag.fieldByName(QStringLiteral("TIJDSOORT"));
        const data::Field& begin = dag.fieldByName(QStringLiteral("BEGINTIJD"));
        const data::Field& eind = dag.fieldByName(QStringLiteral("EINDTIJD"));
        const data::Field& stempel = dag.fieldByName(QStringLiteral("TIJDSTEMPEL"));
        for (dag.first(); !dag.eof(); dag.next()) {
            rijen.push_back({werknemer, datum.asDateTime(), soort.asInteger(), begin.asDateTime(),
                             eind.asDateTime(), stempel.asDateTime()});
        }
    }
    LaadJaarDagen(werknemer, jaar, JaarDagen, rijen);
}

std::int32_t LaadJaarAanstellingenUit(data::DataSet& a, int jaar) {
    std::vector<TAanstellingRij> rijen;
    if (a.isActive()) {
        data::ControlsDisabled stil(&a);
        // The cursor position is saved and, when still valid, restored after the walk, so the
        // appointment that was current stays current.
        const data::Bookmark plaats = a.bookmark();
        const auto veld = [&a](const char* naam) {
            return a.fieldByName(QString::fromLatin1(naam)).asFloat();
        };
        for (a.first(); !a.eof(); a.next()) {
            rijen.push_back({veld("BEGINDATUM"), veld("EINDDATUM"), veld("CONTRACTUREN"),
                             veld("FLEXUREN"), veld("ROOSTERDUUR"), veld("TIJDSTEMPEL")});
        }
        if (!plaats.isNull() && a.bookmarkValid(plaats)) {
            a.gotoBookmark(plaats);
        }
    }
    return LaadJaarAanstellingen(jaar, rijen);
}

void WisLaatsteRoosterbuffer() {
    LaatsteRoosterbuffer.Wis();
}
