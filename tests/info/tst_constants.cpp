/*
 * Tests the Physical Constants tool window. init opens it anew on a fresh main window for every
 * test, using slot button 18, and waits until it is exposed so that sizes and text layouts are
 * final; cleanup destroys the main window and the tool window with it. The read-only plain-text
 * boxes Text1 and Text2 are found by object name and checked against leftConstantsTable and
 * rightConstantsTable. The tests then check the layout of every line, that typing leaves the text
 * unchanged while selecting and copying still work, and where the window reopens after it is
 * closed.
 */
#include "app/MDIForm1.h"
#include "info/ConstantsTables.h"
#include "info/PhysicalConstants.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <cmath>

using namespace crvn;

class TestConstants : public QObject
{
    Q_OBJECT

    test::TestDataFile m_data;
    std::unique_ptr<MDIForm1> m_main;
    // Owned by the main window and valid only between init and cleanup; a test that closes it must
    // not use it afterwards.
    PhysicalConstants* m_window = nullptr;

    // Returns null when the window has no text box of that name.
    QPlainTextEdit* box(const QString& name) const
    {
        return m_window->findChild<QPlainTextEdit*>(name);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        m_main = test::shownMainWindow(m_data);
        QVERIFY(m_main);
        QTest::mouseClick(m_main->slotButton(18), Qt::LeftButton);
        m_window = qobject_cast<PhysicalConstants*>(m_main->toolWindow(Tool::Constants));
        QVERIFY(m_window);
        // Text geometry is measured later, which needs the window actually on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup() { m_main.reset(); }

    void windowShowsTheTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::newRow("left") << "Text1" << leftConstantsTable();
        QTest::newRow("right") << "Text2" << rightConstantsTable();
    }
    void windowShowsTheTables()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Physical Constants"));
        QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Physical Constants"));
        QPlainTextEdit* text = box(name);
        QVERIFY(text);
        // The box size is given in twips and converted to pixels for the comparison.
        QCOMPARE(text->size(), twips::size(3800, 3855));
        // Each CR LF is one line break in the box.
        QString shown = text->toPlainText();
        // toPlainText gives plain newlines; turning them back into CR LF allows an exact
        // comparison with the table's own text.
        shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(shown, table);
    }

    // Uses the same two rows, so both boxes are checked.
    void valuesStandInOneColumnAndEveryLineShows_data() { windowShowsTheTables_data(); }
    void valuesStandInOneColumnAndEveryLineShows()
    {
        QFETCH(QString, name);
        QPlainTextEdit* text = box(name);
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(text->document()->documentLayout());
        QVERIFY(layout);
        QList<qreal> columns;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            // A block that is not yet laid out may have no lines; this forces the layout so
            // lineCount and lineAt are meaningful.
            layout->ensureBlockLayout(block);
            // Exactly one line means the box wraps no label or value.
            QCOMPARE(block.layout()->lineCount(), 1);
            // The value begins after the last tab. lastIndexOf returns -1 when there is no tab,
            // giving 0, so a tabless line such as the final empty one adds no column. In
            // "Pi\t\t\t3.14…" the last tab is at index 4, so the value starts at 5.
            const int valueStart = block.text().lastIndexOf(QLatin1Char('\t')) + 1;
            if (valueStart > 0)
                columns.append(block.layout()->lineAt(0).cursorToX(valueStart));
            // Every line, the empty one after the last line end included, lies inside the box.
            const QRect place = text->cursorRect(QTextCursor(block));
            QVERIFY2(place.top() >= 0 && place.bottom() < text->viewport()->height(),
                     qPrintable(block.text()));
            QVERIFY2(block.layout()->lineAt(0).naturalTextWidth() <= text->viewport()->width(),
                     qPrintable(block.text()));
        }
        // Each table has 19 tabbed lines, so every line except the trailing empty block must reach
        // the column.
        QCOMPARE(columns.size(), 19);
        // Half a pixel of tolerance absorbs rounding in the text layout.
        for (qreal x : columns)
            QVERIFY2(std::abs(x - columns.first()) < 0.5, qPrintable(QString::number(x)));
        // A maximum of zero means the whole table fits without scrolling.
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);
    }

    void readOnlyButSelectableAndCopyable()
    {
        QPlainTextEdit* text = box(QStringLiteral("Text1"));
        text->setFocus();
        // Each of these keys would change an editable box; getting the exact table back afterwards
        // shows the box ignores them.
        QTest::keyClicks(text, QStringLiteral("xyz"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Return);
        QString shown = text->toPlainText();
        shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QCOMPARE(shown, leftConstantsTable());

        // Clearing first means text left over from before cannot make the comparison pass.
        QApplication::clipboard()->clear();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        // Copying yields the box's newline form, not the CR LF form of the table.
        QCOMPARE(QApplication::clipboard()->text(), text->toPlainText());

        // Part of a line, selected with the mouse.
        QPlainTextEdit* right = box(QStringLiteral("Text2"));
        // The fresh cursor sits at the start of the text, so its rectangle marks the start of the
        // first line, "Gravity (cm/sec^2)".
        QTextCursor cursor = right->textCursor();
        const QRect firstLine = right->cursorRect(cursor);
        // The drag runs from just right of that start to 40 pixels further, so the selected text
        // must be a prefix of the first label.
        QTest::mousePress(right->viewport(), Qt::LeftButton, {}, firstLine.center() + QPoint(1, 0));
        QTest::mouseMove(right->viewport(), firstLine.center() + QPoint(40, 0));
        QTest::mouseRelease(right->viewport(), Qt::LeftButton, {},
                            firstLine.center() + QPoint(40, 0));
        QVERIFY(right->textCursor().hasSelection());
        QVERIFY(
            QStringLiteral("Gravity (cm/sec^2)").startsWith(right->textCursor().selectedText()));
    }

    void closedItOpensAgainInItsPlace()
    {
        // The QPointer turns null once the window is deleted, which happens after close returns.
        QPointer<PhysicalConstants> opened = m_window;
        m_window->close();
        QTRY_VERIFY(!opened);
        QWidget* again = test::openToolBy(*m_main, Tool::Constants, test::OpenedBy::SlotButton);
        QVERIFY(again);
        QVERIFY(again->isVisible());
        // A reopened window must sit where a first opening puts it, computed with
        // toolWindowTopLeft from the main window's geometry and the tool's opening size.
        const QSize size = test::toolOpening(Tool::Constants).size;
        const QPoint place =
            toolWindowTopLeft(m_main->twipsGeometry(), size.width(), size.height());
        QCOMPARE(again->pos(), twips::point(place.x(), place.y()));
    }
};

QTEST_MAIN(TestConstants)
#include "tst_constants.moc"
