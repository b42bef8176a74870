// The program's style: the desktop's own, with the toolbar's overflow arrows read only when drawn.

#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace crvn;

namespace
{

QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

} // namespace

class TestProgramStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        installProgramStyle();
        QVERIFY(qobject_cast<ProgramStyle*>(QApplication::style()));
    }

    // A toolbar's overflow button shows the arrow that the style it wraps would show, in either
    // orientation; asked for while the button is made, the arrow is read only when drawn.
    void overflowButtonShowsTheStylesArrow_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QStyle::StandardPixmap>("arrow");
        QTest::newRow("horizontal")
            << Qt::Horizontal << QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("vertical") << Qt::Vertical << QStyle::SP_ToolBarVerticalExtensionButton;
    }
    void overflowButtonShowsTheStylesArrow()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QStyle::StandardPixmap, arrow);
        QToolBar toolbar;
        toolbar.setOrientation(orientation);
        auto* overflow = toolbar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(overflow);
        QVERIFY(!overflow->icon().isNull());
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon expected = fusion->standardIcon(arrow);
        QVERIFY(!imageOf(expected).isNull());
        QCOMPARE(imageOf(overflow->icon()), imageOf(expected));
        QCOMPARE(overflow->icon().actualSize(QSize(16, 16)), expected.actualSize(QSize(16, 16)));
    }

    // Every other standard icon is the wrapped style's own.
    void otherIconsAreTheStylesOwn()
    {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(imageOf(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
                 imageOf(fusion->standardIcon(QStyle::SP_MessageBoxWarning)));
    }
};

QTEST_MAIN(TestProgramStyle)
#include "tst_programstyle.moc"
