// The help window on adding converters: it appears while the pointer passes over an empty slot
// button and goes away when the pointer moves over its free surface.

#include "ConverterTestSupport.h"

#include "converter/frmNewUnit.h"

#include <QLabel>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

class TestNewUnit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void appearsOverAnEmptySlotOnly();
    void goesAwayOverItsFreeSurfaceOnly();
};

void TestNewUnit::appearsOverAnEmptySlotOnly()
{
    TestDataFile file;
    file.setConverterTitle(1, QStringLiteral("Area"));
    file.setConverterTitle(77, QStringLiteral("   ")); // blank: an empty caption
    auto main = shownMainWindow(file);
    QVERIFY(main);

    QTest::mouseMove(main->slotButton(1));
    QTest::mouseMove(main->slotButton(13), QPoint(10, 5));
    QVERIFY(!main->toolWindow(Tool::NewUnitHelp));

    QTest::mouseMove(main->slotButton(2));
    auto* help = qobject_cast<frmNewUnit*>(main->toolWindow(Tool::NewUnitHelp));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->mdiArea(), main->mdiArea());
    QCOMPARE(help->windowTitle(), QStringLiteral("How to Add a New Conversion Unit"));
    QCOMPARE(help->Label1->text(),
             QStringLiteral("To add your own unit converter, just click on any of these blank "
                            "buttons, then on the \"Configure\" button."));
    QCOMPARE(help->Label2->geometry(), twips::rect(600, 1680, 5415, 975));
    const twips::Rect mainRect = main->twipsGeometry();
    QCOMPARE(help->pos(),
             twips::point((mainRect.width - 6600 - 1800) / 2, (mainRect.height - 4545 - 1000) / 2));
    QVERIFY(!(help->windowFlags() & Qt::WindowMinimizeButtonHint));

    // Moving on over other empty slots keeps the one window.
    QTest::mouseMove(main->slotButton(3), QPoint(20, 5));
    QCOMPARE(main->toolWindow(Tool::NewUnitHelp), help);

    // In group 5, a converter stored with a blank title leaves its slot empty too.
    QTest::mouseMove(main->slotButton(1)); // away from the window
    help->close();
    QTRY_VERIFY(!main->toolWindow(Tool::NewUnitHelp));
    clickGroup(*main, 5);
    QTest::mouseMove(main->slotButton(2)); // converter 77, its title stored as blanks
    QVERIFY(main->toolWindow(Tool::NewUnitHelp));
}

void TestNewUnit::goesAwayOverItsFreeSurfaceOnly()
{
    TestDataFile file;
    auto main = shownMainWindow(file);
    QVERIFY(main);
    QTest::mouseMove(main->slotButton(5));
    QPointer<frmNewUnit> help = qobject_cast<frmNewUnit*>(main->toolWindow(Tool::NewUnitHelp));
    QVERIFY(help);

    QTest::mouseMove(help->Label2, help->Label2->rect().center());
    QTest::mouseMove(help->Label3, QPoint(30, 10));
    QVERIFY(help);
    QVERIFY(help->isVisible());

    QTest::mouseMove(help->Form, QPoint(10, 10));
    QTRY_VERIFY(!help);
}

QTEST_MAIN(TestNewUnit)
#include "tst_newunit.moc"
