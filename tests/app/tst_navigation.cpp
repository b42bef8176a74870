// The slot table of the main window without a window: which converter each group's slot opens,
// and back.

#include "core/Navigation.h"

#include <QTest>

using namespace crvn;
using namespace crvn::navigation;

// Checks the slot table in both directions: converterNumberOfSlot maps a group and slot to a
// converter number, and slotOfConverter maps it back.
class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every row sees US English as the default locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void slotTableMatchesTheGroups_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("converter");
        // Converter numbers run on across groups: group 1 holds 1 to 12, group 2 starts at 13 and
        // group 3 starts at 34.
        QTest::newRow("unit 1, first") << 1 << 1 << 1;
        QTest::newRow("unit 1, last converter") << 1 << 12 << 12;
        // Slot 13 of group 1 opens no converter, so the expected number is 0.
        QTest::newRow("unit 1, tool slot") << 1 << 13 << 0;
        QTest::newRow("unit 2, first") << 2 << 1 << 13;
        QTest::newRow("unit 2, tool slot 17") << 2 << 17 << 29;
        QTest::newRow("custom 1, first") << 3 << 1 << 34;
        QTest::newRow("custom 3, slot 13") << 5 << 13 << 88;
        QTest::newRow("recipe 3, last") << 8 << 21 << 159;
    }
    void slotTableMatchesTheGroups()
    {
        QFETCH(int, group);
        QFETCH(int, slot);
        QFETCH(int, converter);
        QCOMPARE(converterNumberOfSlot(group, slot), converter);
        // Zero means the slot has no converter, so only a nonzero number is looked up in reverse.
        if (converter)
            QCOMPARE(slotOfConverter(group, converter), slot);
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
