#include "ToolRows.h"

#include <QTest>

namespace crvn::test
{

void addTopLevelToolRows()
{
    QTest::addColumn<Tool>("tool");
    QTest::newRow("temperature") << Tool::Temperature;
    QTest::newRow("dB-dBm") << Tool::DbDbm;
    QTest::newRow("percentage") << Tool::Percentage;
    QTest::newRow("solution") << Tool::Solution;
    QTest::newRow("loan") << Tool::Loan;
    QTest::newRow("constants") << Tool::Constants;
    QTest::newRow("fun clock") << Tool::FunClock;
    QTest::newRow("world clock") << Tool::WorldClock;
    QTest::newRow("read-me") << Tool::Readme;
}

} // namespace crvn::test
