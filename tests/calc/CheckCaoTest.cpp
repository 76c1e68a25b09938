/*
 * Checks the leave-arrangement assignments of the fixture's year 2007 and the message lines made
 * from the findings. ControleerCaoToekenningen takes the assignment rows in data set order and a
 * predicate telling which arrangement numbers exist, and returns a set of finding bits.
 * CaoFoutregels turns such bits into message lines that name the employee and the year.
 */
#include "core/berekening/CheckCao.h"

#include "CalcTest.h"

#include <set>
#include <vector>

namespace {

using namespace calctest;

class CheckCao : public CalcTest {};

// One assignment row: the arrangement number, its validity from and to, and the name "cao N".
TCaoLijstRij Toekenning(std::int32_t cao, double van, double tot) {
    return {cao, van, tot, QStringLiteral("cao %1").arg(cao)};
}

TEST_F(CheckCao, FindingsOfTheAssignmentsOfTheYear) {
    struct Case {
        const char* naam;
        std::vector<TCaoLijstRij> rijen; // in the data set's order
        std::uint8_t bits;
    };
    const double jan1 = D(2007, 1, 1);
    const double dec31 = D(2007, 12, 31);
    // As the table expects, a shared day such as 30 June sets both the overlap and the coverage
    // bit. An overlap between two rows before the last one sets only the coverage bit. Two
    // full-year rows whose last number is unknown give only CaoOnbekend.
    const Case cases[] = {
        {"one assignment for the whole year", {Toekenning(1, jan1, dec31)}, 0},
        {"no assignment", {}, CaoDekking},
        {"two halves",
         {Toekenning(1, jan1, D(2007, 6, 30)), Toekenning(2, D(2007, 7, 1), dec31)},
         0},
        {"30 June twice",
         {Toekenning(1, jan1, D(2007, 6, 30)), Toekenning(2, D(2007, 6, 30), dec31)},
         CaoOverlap | CaoDekking},
        {"a deleted arrangement",
         {Toekenning(1, jan1, D(2007, 6, 30)), Toekenning(5, D(2007, 7, 1), dec31)},
         CaoOnbekend | CaoDekking},
        {"no arrangement number",
         {Toekenning(0, jan1, D(2007, 6, 30)), Toekenning(2, D(2007, 7, 1), dec31)},
         CaoOnbekend | CaoDekking},
        {"only overlaps with the last assignment count",
         {Toekenning(1, jan1, D(2007, 3, 31)), Toekenning(2, D(2007, 3, 1), D(2007, 6, 30)),
          Toekenning(3, D(2007, 7, 1), dec31)},
         CaoDekking},
        {"an unknown last assignment leaves no reference",
         {Toekenning(1, jan1, dec31), Toekenning(9, jan1, dec31)},
         CaoOnbekend},
        {"validity beyond the year still covers it",
         {Toekenning(1, D(2005, 1, 1), D(2009, 12, 31))},
         0},
    };
    // Only 1, 2 and 3 exist, so the numbers 5, 9 and 0 in the cases all count as unknown.
    const std::set<std::int32_t> bestaand = {1, 2, 3};
    const auto caoBestaat = [&bestaand](std::int32_t nummer) {
        return bestaand.count(nummer) > 0;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControleerCaoToekenningen(*rekenjaar, c.rijen, caoBestaat), c.bits) << c.naam;
    }
}

// The lines always follow the table order (unknown, overlap, coverage), whatever order the bits
// are combined in. Only the coverage line carries the year, and no bits give an empty list.
TEST(CaoFouten, LinesComeInTheOrderOfTheBitTable) {
    const QString naam = QStringLiteral("P. de Vries");
    EXPECT_EQ(CaoFoutregels(CaoOnbekend | CaoDekking, naam, 2007),
              QStringList({"Onbekende verlofregeling toegekend bij P. de Vries",
                           "Toegekende verlofregelingen voor 2007 overlappen of dekken jaar "
                           "onvolledig bij P. de Vries"}));
    EXPECT_EQ(CaoFoutregels(CaoOnbekend | CaoDekking | CaoOverlap, naam, 2008),
              QStringList({"Onbekende verlofregeling toegekend bij P. de Vries",
                           "Geldigheidsdata toegekende verlofregelingen overlappen bij P. de Vries",
                           "Toegekende verlofregelingen voor 2008 overlappen of dekken jaar "
                           "onvolledig bij P. de Vries"}));
    EXPECT_TRUE(CaoFoutregels(0, naam, 2007).isEmpty());
}

} // namespace
