#pragma once

#include "calculators/SolutionRules.h"

#include <QStringList>
#include <QTest>

// The dilution table shared by the rule tests and the window tests: each row is solved once by
// the rules alone and once by typing into the window.
namespace crvn::test
{

inline constexpr int kSolvent = int(solution::ConcentrationOf::Solvent);
inline constexpr int kSolute = int(solution::ConcentrationOf::Solute);

// One table row: option, the five boxes before (SC, FC, SW, FW, DW) and after.
inline void addSolvingRows()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    //                                       SC     FC     SW     FW     DW
    QTest::newRow("solvent 1: SC SW FC") << kSolvent << QStringList{"90", "95", "100", "", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 2: SC SW FW") << kSolvent << QStringList{"90", "", "100", "200", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 3: SC SW DW") << kSolvent << QStringList{"90", "", "100", "", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    // The quotient is 99.99999999999989 here; the general form shows 15 digits of it.
    QTest::newRow("solvent 4: SC FC FW")
        << kSolvent << QStringList{"90", "95", "", "200", ""}
        << QStringList{"90", "95", "99.9999999999999", "200", "100"};
    QTest::newRow("solvent 5: SC FC DW")
        << kSolvent << QStringList{"90", "95", "", "", "100"}
        << QStringList{"90", "95", "99.9999999999999", "200", "100"};
    QTest::newRow("solvent 4, exact") << kSolvent << QStringList{"50", "75", "", "200", ""}
                                      << QStringList{"50", "75", "100", "200", "100"};
    QTest::newRow("solvent 5, exact") << kSolvent << QStringList{"50", "75", "", "", "100"}
                                      << QStringList{"50", "75", "100", "200", "100"};
    QTest::newRow("solvent 6: SC FW DW") << kSolvent << QStringList{"90", "", "", "200", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 7: SW FC FW") << kSolvent << QStringList{"", "95", "100", "200", ""}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 8: SW FC DW") << kSolvent << QStringList{"", "95", "100", "", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("solvent 9: FC FW DW") << kSolvent << QStringList{"", "95", "", "200", "100"}
                                         << QStringList{"90", "95", "100", "200", "100"};

    QTest::newRow("solute 1: SC SW FC") << kSolute << QStringList{"20", "10", "100", "", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 2: SC SW FW") << kSolute << QStringList{"20", "", "100", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 3: SC SW DW") << kSolute << QStringList{"20", "", "100", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 4: SC FC FW") << kSolute << QStringList{"20", "10", "", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 5: SC FC DW") << kSolute << QStringList{"20", "10", "", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 6: SC FW DW") << kSolute << QStringList{"20", "", "", "200", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 7: SW FC FW") << kSolute << QStringList{"", "10", "100", "200", ""}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 8: SW FC DW") << kSolute << QStringList{"", "10", "100", "", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("solute 9: FC FW DW") << kSolute << QStringList{"", "10", "", "200", "100"}
                                        << QStringList{"20", "10", "100", "200", "100"};

    // The first rule that applies wins and overwrites whatever the other two boxes hold.
    QTest::newRow("all five: rule 1 recomputes FW, DW")
        << kSolvent << QStringList{"90", "95", "100", "7", "8"}
        << QStringList{"90", "95", "100", "200", "100"};
    QTest::newRow("text in a result box is overwritten")
        << kSolute << QStringList{"20", "10", "100", "abc", " "}
        << QStringList{"20", "10", "100", "200", "100"};
    QTest::newRow("a result that is not a whole number")
        << kSolute << QStringList{"10", "", "100", "", "200"}
        << QStringList{"10", "3.33333333333333", "100", "300", "200"};
    QTest::newRow("impossible results are shown as they are")
        << kSolute << QStringList{"10", "20", "100", "", ""}
        << QStringList{"10", "20", "100", "50", "-50"};

    // A step that cannot be done (a zero divisor) empties its box, and a step that reads that
    // box cannot be done either: no box shows an answer of an earlier text, nor one built on a
    // box left empty.
    QTest::newRow("solvent 5, SC = FC: neither SW nor FW")
        << kSolvent << QStringList{"90", "90", "", "", "100"}
        << QStringList{"90", "90", "", "", "100"};
    QTest::newRow("solute 5, SC = FC: text in SW emptied, no FW")
        << kSolute << QStringList{"20", "20", "abc", "", "100"}
        << QStringList{"20", "20", "", "", "100"};
    QTest::newRow("solute 3, SW + DW = 0: FC emptied, FW written")
        << kSolute << QStringList{"20", "x", "100", "", "-100"}
        << QStringList{"20", "", "100", "0", "-100"};
    QTest::newRow("solvent 4, SC = 100: neither SW nor DW")
        << kSolvent << QStringList{"100", "95", "", "200", ""}
        << QStringList{"100", "95", "", "200", ""};
    QTest::newRow("solute 7, SW 0: DW 0, no SC")
        << kSolute << QStringList{"", "10", "0", "0", ""} << QStringList{"", "10", "0", "0", "0"};

    // Sums and differences read whole numbers as every other step does.
    QTest::newRow("FW - DW reads 1,200 as 1200")
        << kSolvent << QStringList{"90", "", "", "1,200", "200"}
        << QStringList{"90", "91.6666666666667", "1000", "1,200", "200"};
    QTest::newRow("sum of a box with blanks and an exponent")
        << kSolute << QStringList{"20", "10", "", "", " 1e2 "}
        << QStringList{"20", "10", "100", "200", " 1e2 "};
}

} // namespace crvn::test
