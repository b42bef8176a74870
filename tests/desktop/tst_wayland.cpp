#include "app/MDIForm1.h"
#include "support/TestSupport.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QTest>

using namespace crvn;

namespace
{

qint16 fieldAt(const QByteArray& record, int offset)
{
    return qint16(quint8(record[offset]) | (quint8(record[offset + 1]) << 8));
}

} // namespace

// Runs on a Wayland compositor (tests/desktop/wayland_test.sh starts a headless one): the main
// window opens natively, and at its close the placement keeps its stored position, which the
// compositor does not report, while the size is saved.
class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void positionKeptSizeSaved()
    {
        QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
                 qPrintable(QGuiApplication::platformName()));
        test::TestDataFile data;
        WindowPlacementRecord stored;
        stored.left = 1395;
        stored.top = 1815;
        stored.width = 9600;
        stored.height = 7485;
        stored.rest = QByteArray(52, 'x');
        data.set(27, stored);

        std::unique_ptr<MDIForm1> window = test::openMainWindow(data);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(twips::toPixels(12000), twips::toPixels(9000));
        QTRY_COMPARE(window->width(), twips::toPixels(12000));
        window->close();

        const QByteArray record = data.record(27);
        QCOMPARE(fieldAt(record, 0), qint16(1395));
        QCOMPARE(fieldAt(record, 2), qint16(1815));
        QCOMPARE(fieldAt(record, 4), qint16(window->restorableGeometry().width));
        QVERIFY(fieldAt(record, 4) >= 11900);
        QCOMPARE(record.mid(8), QByteArray(52, 'x'));
    }
};

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
