/*
 * Checks the read-me window opened from the main window: where it appears, its title and buttons,
 * its fixed width, how its text box follows height changes, and the sections and layout of the
 * read-me text. initTestCase sets the en_US locale once. Then init builds a shown main window on a
 * test data file and opens the read-me tool for each test. cleanup drops the main window
 * afterwards, so every test starts from a fresh pair of windows.
 */
#include "app/MDIForm1.h"
#include "core/Product.h"
#include "info/BuildDate.h"
#include "info/ReadmeText.h"
#include "info/frmReadme.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"

#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using namespace crvn;

class TestReadme : public QObject
{
    Q_OBJECT

    test::TestDataFile m_data;
    // Owned here and reset in cleanup, so no window state carries over from one test to the next.
    std::unique_ptr<MDIForm1> m_main;
    // Comes from the main window's openTool in init and is not owned by the test.
    frmReadme* m_readme = nullptr;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        // A main window, and a read-me window, that the test screen (800 x 600) holds whole.
        m_main = test::shownMainWindow(m_data, twips::Rect{0, 0, 9600, 7485});
        QVERIFY(m_main);
        // qobject_cast yields null if the tool opened as some other widget type, and the QVERIFY
        // below then stops the test.
        m_readme = qobject_cast<frmReadme*>(m_main->openTool(Tool::Readme));
        QVERIFY(m_readme);
        QVERIFY(QTest::qWaitForWindowExposed(m_readme));
    }

    void cleanup() { m_main.reset(); }

    void opensAsATopLevelWindowInPlace()
    {
        QVERIFY(m_readme->isWindow());
        QCOMPARE(m_readme->windowTitle(), QStringLiteral("Corvane 2002 Information"));
        QVERIFY(!(m_readme->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(m_readme->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Centred on the main window, 300 twips lower.
        QCOMPARE(readmeTopLeft({1500, 1200, 12000, 9000}, 9495, 6600), QPoint(2753, 2700));
        QCOMPARE(readmeTopLeft({0, 0, 9541, 7081}, 9495, 6601), QPoint(23, 540));
        QCOMPARE(readmeTopLeft({0, 0, 9600, 7485}, 9495, 6600), QPoint(53, 742));
        // The live window matches the third case, because init places the main window at 0, 0,
        // 9600, 7485.
        QCOMPARE(m_readme->pos(), twips::point(53, 742));
        QCOMPARE(m_readme->size(), twips::size(kReadmeWidth, kReadmeInitialHeight));

        QCOMPARE(m_readme->Text2->text(), readmeHeader(programExecutablePath()));
        QVERIFY(m_readme->Text2->isReadOnly());
        QCOMPARE(m_readme->Text2->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QVERIFY(m_readme->Text1->isReadOnly());
        QVERIFY(QFontInfo(m_readme->Text1->font()).fixedPitch());
        QCOMPARE(m_readme->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void widthSnapsBackAndTheTextFollowsTheHeight_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("textHeight");
        // 1080 twips are 72 pixels.
        QTest::newRow("wider and taller") << QSize(900, 600) << 528;
        QTest::newRow("narrower and shorter") << QSize(300, 300) << 228;
        QTest::newRow("just the chrome") << QSize(633, 72) << 0;
        QTest::newRow("shorter than the chrome") << QSize(633, 40) << 0;
        QTest::newRow("one pixel above") << QSize(100, 73) << 1;
    }
    void widthSnapsBackAndTheTextFollowsTheHeight()
    {
        QFETCH(QSize, requested);
        QFETCH(int, textHeight);
        const QRect textBefore = m_readme->Text1->geometry();
        m_readme->resize(requested);
        // Polls until the resize has taken effect, because the window may not reach the requested
        // height at once.
        QTRY_COMPARE(m_readme->height(), requested.height());
        QCOMPARE(m_readme->width(), twips::toPixels(9495));
        QCOMPARE(m_readme->Text1->height(), textHeight);
        QCOMPARE(m_readme->Text1->y(), textBefore.y());
        QCOMPARE(m_readme->Text1->width(), textBefore.width());
        // The twips function readmeTextHeight must agree with what the widget shows in pixels.
        QCOMPARE(readmeTextHeight(twips::fromPixels(requested.height())),
                 twips::fromPixels(textHeight));
    }

    void textBoxChangesByTheSameAmountAsTheWindow()
    {
        const int windowBefore = m_readme->height();
        const int textBefore = m_readme->Text1->height();
        m_readme->resize(m_readme->width(), windowBefore + 123);
        QTRY_COMPARE(m_readme->height(), windowBefore + 123);
        QCOMPARE(m_readme->Text1->height(), textBefore + 123);
        m_readme->resize(m_readme->width(), windowBefore - 45);
        QTRY_COMPARE(m_readme->height(), windowBefore - 45);
        QCOMPARE(m_readme->Text1->height(), textBefore - 45);
    }

    void documentHasItsSectionsInOrder()
    {
        const QString text = m_readme->Text1->toPlainText();
        QCOMPARE(text, readmeText());
        const QStringList lines = readmeText().split(QLatin1Char('\n'));

        // A heading is a line underlined by as many equals signs.
        QStringList headings;
        // Starts at 1 because an underline needs a line above it.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(QLatin1Char('='))) {
                QCOMPARE(lines.at(i), QString(lines.at(i - 1).size(), QLatin1Char('=')));
                // A heading on the first line has no line before it that could be blank.
                if (i >= 2)
                    QVERIFY2(lines.at(i - 2).isEmpty(), qPrintable(lines.at(i - 1)));
                headings.append(lines.at(i - 1));
            }
        }
        QCOMPARE(headings,
                 (QStringList{
                     "1. Introduction:", "2. Requirement:", "3. Setup Corvane 2002:", "4. Changes:",
                     "4. Disclaimer:", "5. Distribution:", "6. Where To Get The Latest Version:"}));
        QCOMPARE(readmeHeadings(), headings);
        // The document opens straight on its first heading.
        QCOMPARE(lines.first(), headings.first());

        for (const QString& line : lines)
            QVERIFY2(line.size() <= 65, qPrintable(line));
        // It ends with the support address; the web address is in the last section.
        QCOMPARE(lines.last(), QString());
        QVERIFY(lines.at(lines.size() - 2).contains(kMailAddress));
        const qsizetype lastSection = text.indexOf(headings.last());
        QVERIFY(text.indexOf(kWebAddress, lastSection) > lastSection);
        QVERIFY(text.indexOf(QStringLiteral("\"Visit Our Web Site\""), lastSection) > 0);
        // The versions come newest first.
        const qsizetype v4 = text.indexOf(QStringLiteral("Version 4.0, August 4, 2001"));
        const qsizetype v3 = text.indexOf(QStringLiteral("Version 3.0, March 11, 2000"));
        const qsizetype v201 = text.indexOf(QStringLiteral("Version 2.01, April 28, 1998"));
        const qsizetype v200 = text.indexOf(QStringLiteral("Version 2.00, March 13, 1998"));
        // v4 > 0 also fails when the string is missing, because indexOf then returns -1.
        QVERIFY(v4 > 0 && v4 < v3 && v3 < v201 && v201 < v200);
        // The setup speaks of this program's own way of installing.
        for (const char* phrase : {"tools/run.sh", "cmake --install", "Debian", "Qt 6"})
            QVERIFY2(text.contains(QLatin1String(phrase)), phrase);
        // The introduction tells how to find a unit.
        const qsizetype find = text.indexOf(QStringLiteral("Ctrl+F"));
        // Being before the second heading places the shortcut inside the introduction.
        QVERIFY(find > 0 && find < text.indexOf(headings.at(1)));
    }

    void everyLineFitsWithoutWrapping()
    {
        QPlainTextEdit* box = m_readme->Text1;
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(box->document()->documentLayout());
        QVERIFY(layout);
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            // Lays the block out now, so its line count reflects the box's current width; a count
            // of one means the line did not wrap.
            layout->ensureBlockLayout(block);
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
        }
    }
};

QTEST_MAIN(TestReadme)
#include "tst_readme.moc"
