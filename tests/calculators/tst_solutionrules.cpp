// The dilution rules without the window: which rule applies to the boxes given, what it writes,
// and how the boxes' texts are read and written.

#include "SolutionRows.h"
#include "calculators/SolutionRules.h"

#include <QTest>

using namespace crvn;
using solution::ConcentrationOf;
using test::addSolvingRows;
using test::kSolute;
using test::kSolvent;

namespace
{

solution::Boxes boxesOf(const QStringList& texts)
{
    solution::Boxes boxes;
    for (int i = 0; i < 5; ++i)
        boxes.text[std::size_t(i)] = texts.value(i);
    return boxes;
}

QStringList textsOf(const solution::Boxes& boxes)
{
    return QStringList(boxes.text.begin(), boxes.text.end());
}

} // namespace

class TestSolutionRules : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void rulesSolve_data();
    void rulesSolve();
    void noRuleAppliesChangesNothing_data();
    void noRuleAppliesChangesNothing();
    void firstApplicableRuleFollowsTableOrder();
    void resultsAndSumsUseTheLocale();
};

void TestSolutionRules::rulesSolve_data()
{
    addSolvingRows();
}

void TestSolutionRules::rulesSolve()
{
    QFETCH(int, option);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    solution::Boxes boxes = boxesOf(before);
    QVERIFY(solution::solveDilution(ConcentrationOf(option), boxes));
    QCOMPARE(textsOf(boxes), after);
}

void TestSolutionRules::noRuleAppliesChangesNothing_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("three weights") << kSolvent << QStringList{"", "", "100", "200", "100"};
    QTest::newRow("three weights, solute") << kSolute << QStringList{"", "", "1", "2", "1"};
    QTest::newRow("two values") << kSolvent << QStringList{"90", "", "100", "", ""};
    QTest::newRow("nothing") << kSolute << QStringList{"", "", "", "", ""};
    QTest::newRow("text instead of a number")
        << kSolvent << QStringList{"90", "abc", "100", "", ""};
    QTest::newRow("leading number only") << kSolute << QStringList{"20", "10", "100kg", "", ""};
}

void TestSolutionRules::noRuleAppliesChangesNothing()
{
    QFETCH(int, option);
    QFETCH(QStringList, before);
    solution::Boxes boxes = boxesOf(before);
    QVERIFY(!solution::solveDilution(ConcentrationOf(option), boxes));
    QCOMPARE(textsOf(boxes), before);
}

void TestSolutionRules::firstApplicableRuleFollowsTableOrder()
{
    // SC, SW, FC, FW given: rules 1 and 2 both apply, rule 1 comes first.
    const auto boxes = boxesOf({"90", "95", "100", "200", ""});
    QCOMPARE(solution::firstApplicableRule(solution::solventRules(), boxes),
             std::optional<std::size_t>(0));
    // FC, FW, DW only: the last rule.
    const auto last = boxesOf({"", "95", "", "200", "100"});
    QCOMPARE(solution::firstApplicableRule(solution::soluteRules(), last),
             std::optional<std::size_t>(8));
}

void TestSolutionRules::resultsAndSumsUseTheLocale()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // DW <- FW - SW and SC <- FC x FW / SW both read "200,5" as 200.5 on a German desktop.
    solution::Boxes boxes = boxesOf({"", "10", "100", "200,5", ""});
    QVERIFY(solution::solveDilution(ConcentrationOf::Solute, boxes));
    QCOMPARE(textsOf(boxes), (QStringList{"20,05", "10", "100", "200,5", "100,5"}));
}

QTEST_MAIN(TestSolutionRules)
#include "tst_solutionrules.moc"
