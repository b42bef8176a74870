// The classic font families map to Liberation Sans, and every caption fits its control.

#include "app/Application.h"
#include "app/MDIForm1.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace crvn;

// Lets Tool values be stored in test data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Tool)

namespace
{

QString withoutAccessKeys(QString text)
{
    // A doubled ampersand is a literal '&', so it is parked as \x01 while the single access-key
    // markers are removed, then restored: "Salt && Pepper" becomes "Salt & Pepper", "C&lear"
    // becomes "Clear".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The names of the single-line captions in the window that are wider than their control.
QStringList clippedCaptions(QWidget* window)
{
    QStringList clipped;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Hidden, wrapping, multi-line, rich-text and empty labels are skipped, since one line's
        // width cannot judge them.
        if (!label->isVisibleTo(window) || label->wordWrap() || label->text().contains('\n') ||
            label->textFormat() == Qt::RichText || label->text().isEmpty())
            continue;
        // The access-key marker is not drawn, so the width is measured on the caption without it.
        const int needed = label->fontMetrics().horizontalAdvance(withoutAccessKeys(label->text()));
        // contentsRect leaves out the label's frame and margins, so only the room the text really
        // gets counts.
        if (needed > label->contentsRect().width())
            clipped << label->objectName();
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const int needed =
            button->fontMetrics().horizontalAdvance(withoutAccessKeys(button->text()));
        // Four pixels of the button's width are kept back for its frame: on a button 80 wide, a
        // caption 77 wide counts as clipped.
        if (needed > button->width() - 4)
            clipped << button->objectName();
    }
    return clipped;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // Runs once before all tests, so every font looked up below already sees the
        // substitutions.
        substituteClassicFonts();
    }

    void classicFamiliesMapToLiberationSans_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif";
        QTest::newRow("Arial") << "Arial";
    }
    void classicFamiliesMapToLiberationSans()
    {
        QFETCH(QString, family);
        // QFontInfo reports the family actually matched, not the one asked for.
        QCOMPARE(QFontInfo(QFont(family)).family(), QStringLiteral("Liberation Sans"));
    }

    void captionsFit_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::newRow("temperature") << Tool::Temperature;
        QTest::newRow("dB-dBm") << Tool::DbDbm;
        QTest::newRow("percentage") << Tool::Percentage;
        QTest::newRow("solution") << Tool::Solution;
        QTest::newRow("loan") << Tool::Loan;
        QTest::newRow("fun clock") << Tool::FunClock;
        QTest::newRow("world clock") << Tool::WorldClock;
        QTest::newRow("about") << Tool::About;
        QTest::newRow("group renaming") << Tool::GroupRenaming;
        QTest::newRow("new unit help") << Tool::NewUnitHelp;
        QTest::newRow("finder") << Tool::Finder;
    }
    void captionsFit()
    {
        QFETCH(Tool, tool);
        test::TestDataFile data;
        // Each row builds its own data file and main window, which are destroyed when the row
        // ends.
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QWidget* window = main->openTool(tool);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Comparing with an empty list makes a failure print the names of the clipped controls.
        QCOMPARE(clippedCaptions(window), QStringList());
    }

    void mainWindowCaptionsFit()
    {
        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QCOMPARE(clippedCaptions(main.get()), QStringList());
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
