/*
 * Drives the percentage window through the main window on a test data file: typing weights and
 * choices, clearing, loading and saving its records, closing with unsaved rows, focus order and
 * layout. The Fixture shows the main window once and opens the tool from it, and reopening after a
 * close goes through the same main window and file, so a reopened window shows what was written.
 * Most tests compare the data file's bytes before and after to prove what was or was not written;
 * unitOnDisk decodes a stored record, and padded extends an expected list of shares to every row.
 */
#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "calculators/PercentageMath.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using namespace crvn;

namespace
{

// Copies the stored bytes over the start of a blank record, so any bytes past those read keep the
// blank's contents, then decodes flag, name and value from it.
UnitRecord unitOnDisk(const test::TestDataFile& data, int n)
{
    const QByteArray bytes = data.record(n);
    RawRecord raw = blankRecord();
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return decodeUnit(raw);
}

// The main window on a data file, with the percentage window opened from its toolbar button.
struct Fixture {
    // Declared before main, so it is built first and, members being destroyed in reverse order,
    // outlives the main window that uses it.
    test::TestDataFile data;
    std::unique_ptr<MDIForm1> main;
    // The window returned by the last open(); null if the tool returned is no Percentage1.
    Percentage1* window = nullptr;

    Fixture() { open(); }
    void open()
    {
        // The main window is made only on the first call; later calls reuse it and its data file.
        // Without a shown main window no test can go on, so this aborts.
        if (!main && !(main = test::shownMainWindow(data)))
            qFatal("the main window does not show");
        // Called again after a close, this asks for a new window, which loads the records as they
        // now stand on disk.
        window = qobject_cast<Percentage1*>(main->openTool(Tool::Percentage));
    }
    void typeWeights(const QStringList& weights)
    {
        // Row i gets weights[i], from the top; rows past the list stay as they are.
        for (int i = 0; i < weights.size(); ++i)
            QTest::keyClicks(window->w1[i], weights[i]);
    }
    void typeChoice(const QString& choice)
    {
        // Emptying the edit first makes the choice replace the current text instead of adding to
        // it.
        window->Combo1->lineEdit()->selectAll();
        QTest::keyClick(window->Combo1->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(window->Combo1->lineEdit(), choice);
    }
    // The share boxes of the first count rows; by default every row, to be compared with a padded
    // list.
    QStringList shares(int count = Percentage1::kRows) const
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << window->c1[i]->text();
        return texts;
    }
};

// For example {"25%"} becomes "25%" followed by empty texts until count, the text a row with no
// share shows.
QStringList padded(QStringList texts, int count = Percentage1::kRows)
{
    while (texts.size() < count)
        texts << QString();
    return texts;
}

} // namespace

class TestPercentage : public QObject
{
    Q_OBJECT

private slots:
    // Some rows set de_DE, so each test starts again from en_US.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Typed weights and choices reach the table (the arithmetic for every kind of weight and
    // choice is the rules' table in tst_percentagemath).
    void recalculatesOnEveryWeight_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("shares");

        // Choice 4 gives four decimals: weights 1, 1, 2 total 4, so 1/4 shows as 25.0000%.
        QTest::newRow("1 1 2, four decimals") << "en_US"
                                              << "4" << QStringList{"1", "1", "2"} << "4"
                                              << QStringList{"25.0000%", "25.0000%", "50.0000%"};
        // A choice not in the list still forms the shares, here with two decimals.
        QTest::newRow("other choice gives Percent") << "en_US"
                                                    << "abc" << QStringList{"1", "1", "2"} << "4"
                                                    << QStringList{"25.00%", "25.00%", "50.00%"};
        // A weight that is no number adds nothing: the total is 1 + 3 = 4, giving 25% and 75%, and
        // its own share stays empty.
        QTest::newRow("weight that is no number")
            << "en_US"
            << "0" << QStringList{"1", "abc", "3"} << "4" << QStringList{"25%", "", "75%"};
        // Under de_DE the comma is the decimal sign: 1,5 + 0,5 = 2, so 1,5 is 75,0%.
        QTest::newRow("german decimal comma")
            << "de_DE"
            << "1" << QStringList{"1,5", "0,5"} << "2" << QStringList{"75,0%", "25,0%"};
    }
    void recalculatesOnEveryWeight()
    {
        QFETCH(QString, locale);
        QFETCH(QString, choice);
        QFETCH(QStringList, weights);
        QFETCH(QString, total);
        QFETCH(QStringList, shares);
        QLocale::setDefault(QLocale(locale));

        // Built after the locale is set, so the window reads numbers in that locale.
        Fixture f;
        f.typeChoice(choice);
        f.typeWeights(weights);
        QCOMPARE(f.window->w->text(), total);
        QCOMPARE(f.shares(), padded(shares));
        // The hidden box holds the pattern the choice maps to, checked against the same mapping
        // rather than a literal.
        QCOMPARE(f.window->DecimalPercent1->text(), percentage::patternForChoice(choice));
    }

    // The shares on screen are formed by the choice: a new choice re-forms them at once, typed
    // or picked from the list.
    void choiceTakesEffectAtOnce()
    {
        Fixture f;
        f.typeChoice(QStringLiteral("4"));
        f.typeWeights({"1", "1", "2"});
        // Only the choice changes here; the shares shown are re-formed with no new weight.
        f.typeChoice(QStringLiteral("0"));
        QCOMPARE(f.shares(3), (QStringList{"25%", "25%", "50%"}));
        QCOMPARE(f.window->DecimalPercent1->text(), QStringLiteral("##,##0%"));
        f.window->Combo1->setCurrentIndex(f.window->Combo1->findText(QStringLiteral("2")));
        QCOMPARE(f.shares(3), (QStringList{"25.00%", "25.00%", "50.00%"}));
        // A weight that is no number in row 5 leaves the total at 4, so the first three shares
        // keep their text.
        QTest::keyClicks(f.window->w1[5], QStringLiteral("x"));
        QCOMPARE(f.shares(3), (QStringList{"25.00%", "25.00%", "50.00%"}));
    }

    void totalOfZeroHasNoPercentages()
    {
        Fixture f;
        f.typeChoice(QStringLiteral("4"));
        f.typeWeights({"2", "1"});
        // 2/3 of the total is 66.6667% with four decimals.
        QCOMPARE(f.shares(2), (QStringList{"66.6667%", "33.3333%"}));
        // "-2" in row 2: after "-" the row has no number, after "2" the total is 0.
        f.window->w1[1]->selectAll();
        QTest::keyClicks(f.window->w1[1], QStringLiteral("-2"));
        QCOMPARE(f.window->w->text(), QStringLiteral("0"));
        QCOMPARE(f.shares(2), (QStringList{"", ""}));
        // One weight of 0 and all others empty: the total is 0 and no box shows a share, not
        // even the one it showed before.
        f.window->w1[1]->clear();
        // With row 1 emptied the total is 2 and row 0 holds all of it: 100.0000%.
        QCOMPARE(f.shares(), padded({"100.0000%"}));
        f.window->w1[0]->selectAll();
        // Replacing the 2 with 0 makes the total 0, and the 100% shown a moment ago goes as well.
        QTest::keyClick(f.window->w1[0], Qt::Key_0);
        QCOMPARE(f.window->w->text(), QStringLiteral("0"));
        QCOMPARE(f.shares(), padded({}));
    }

    void clearEmptiesTheWeightsOnly()
    {
        Fixture f;
        // The leading space is kept as typed, which shows that Clear leaves names untouched.
        QTest::keyClicks(f.window->Text1[0], QStringLiteral(" salt"));
        f.typeChoice(QStringLiteral("3"));
        f.typeWeights({"1", "2", "3"});
        const QByteArray before = f.data.bytes();
        QTest::mouseClick(f.window->cmdClear, Qt::LeftButton);
        for (int i = 0; i < Percentage1::kRows; ++i)
            QCOMPARE(f.window->w1[i]->text(), QString());
        QCOMPARE(f.shares(), padded({}));
        QCOMPARE(f.window->w->text(), QString());
        QCOMPARE(f.window->Text1[0]->text(), QStringLiteral(" salt"));
        QCOMPARE(f.window->Combo1->currentText(), QStringLiteral("3"));
        // Clear changes the screen only; not a byte of the data file.
        QCOMPARE(f.data.bytes(), before);
    }

    void loadShowsTheStoredTableCalculated()
    {
        Fixture f;
        // Closed first, so the records written below are read by the window opened afterwards.
        f.window->close();
        // Padded title and choice show trimmed: "Bronze" and "1".
        f.data.set(rec::kPercentTitle, UnitRecord{"1", "  Bronze  ", " 1 "});
        f.data.set(rec::kPercentFirstRow + 0, UnitRecord{{}, "Copper", "88"});
        f.data.set(rec::kPercentFirstRow + 1, UnitRecord{{}, " Tin ", "  12  "});
        // Row 23's name shows, but its weight "abc" adds nothing, so the total is 88 + 12 = 100.
        f.data.set(rec::kPercentFirstRow + 23, UnitRecord{{}, "Last", "abc"});
        const QByteArray before = f.data.bytes();
        // Waits until the main window no longer lists the tool, so that open() makes a new window
        // instead of finding the closed one.
        QTRY_VERIFY(!f.main->toolWindow(Tool::Percentage));
        f.open();

        QCOMPARE(f.window->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(f.window->UnitTitle->toPlainText(), QStringLiteral("Bronze"));
        QCOMPARE(f.window->Combo1->currentText(), QStringLiteral("1"));
        QCOMPARE(f.window->Text1[0]->text(), QStringLiteral("Copper"));
        QCOMPARE(f.window->Text1[1]->text(), QStringLiteral("Tin"));
        QCOMPARE(f.window->Text1[2]->text(), QString());
        QCOMPARE(f.window->Text1[23]->text(), QStringLiteral("Last"));
        QCOMPARE(f.window->w1[1]->text(), QStringLiteral("12"));
        QCOMPARE(f.window->w->text(), QStringLiteral("100"));
        // Choice 1 gives one decimal: 88/100 shows as 88.0%.
        QCOMPARE(f.shares(), padded({"88.0%", "12.0%"}));
        QCOMPARE(f.window->DecimalPercent1->text(), QStringLiteral("##,##0.0%"));
        // Loading writes nothing back.
        QCOMPARE(f.data.bytes(), before);
    }

    void blankRecordsLoadAsAnEmptyTable()
    {
        Fixture f;
        QCOMPARE(f.window->UnitTitle->toPlainText(), QString());
        QCOMPARE(f.window->Combo1->currentText(), QString());
        QCOMPARE(f.window->Text1[0]->text(), QString());
        QCOMPARE(f.window->w->text(), QString());
        // With blank records the choice is empty and the hidden pattern box keeps its text
        // "Text2".
        QCOMPARE(f.window->DecimalPercent1->text(), QStringLiteral("Text2"));
    }

    void saveWritesRecordsTwoToTwentySix()
    {
        Fixture f;
        const QByteArray before = f.data.bytes();
        // Forty characters, longer than the 36 a stored name keeps.
        const QString forty = QStringLiteral("A component name of forty characters ...");
        QCOMPARE(forty.size(), 40);
        QTest::keyClicks(f.window->UnitTitle, QStringLiteral("Mortar"));
        // Ctrl+Return breaks the title's line, giving "Mortar\nmix".
        QTest::keyClick(f.window->UnitTitle, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(f.window->UnitTitle, QStringLiteral("mix"));
        f.typeChoice(QStringLiteral("13"));
        QTest::keyClicks(f.window->Text1[0], QStringLiteral("Sand"));
        QTest::keyClicks(f.window->Text1[1], forty);
        QTest::keyClicks(f.window->Text1[23], QStringLiteral("Water"));
        // The spaces around "1,000" are stored as typed; on reload it reads as 1000, so the total
        // is 3 + 1000 + 0.5 = 1003.5.
        f.typeWeights({"3", " 1,000 "});
        QTest::keyClicks(f.window->w1[23], QStringLiteral("0.5"));

        // Command2 saves, and the window stays open.
        QTest::mouseClick(f.window->Command2, Qt::LeftButton);
        QVERIFY(f.window->isVisible());
        // Only the title (record 2) and the rows holding text change: row 0 is record 3, row 1
        // record 4 and row 23 record 26; the empty rows match the blank records already there.
        QCOMPARE(test::changedRecords(before, f.data.bytes()), (QList<int>{2, 3, 4, 26}));
        const UnitRecord title = unitOnDisk(f.data, 2);
        QCOMPARE(title.flag, QStringLiteral("  "));
        QCOMPARE(title.name.trimmed(), QStringLiteral("Mortar\nmix"));
        QCOMPARE(title.value.trimmed(), QStringLiteral("13"));
        // The stored row is a two-space flag and the name, padded to 38 bytes, then the weight
        // padded to 22.
        QCOMPARE(f.data.record(3), QByteArray("  Sand").leftJustified(38, ' ') +
                                       QByteArray("3").leftJustified(22, ' '));
        const UnitRecord second = unitOnDisk(f.data, 4);
        // The forty-character name keeps its first 36 characters on disk.
        QCOMPARE(second.name, forty.left(36));
        QCOMPARE(second.value, QStringLiteral(" 1,000 ").leftJustified(22));
        QCOMPARE(unitOnDisk(f.data, 26).name.trimmed(), QStringLiteral("Water"));
        QCOMPARE(unitOnDisk(f.data, 26).value.trimmed(), QStringLiteral("0.5"));

        // Closing, editing unsaved (and discarding it) and reopening brings back the table as
        // saved, recalculated.
        QTest::keyClicks(f.window->w1[2], QStringLiteral("99"));
        const QByteArray saved = f.data.bytes();
        const test::MessageBoxAnswer discard(QMessageBox::Discard);
        QTest::mouseClick(f.window->Command3, Qt::LeftButton);
        QTRY_VERIFY(!f.main->toolWindow(Tool::Percentage));
        QCOMPARE(f.data.bytes(), saved);
        f.open();
        QCOMPARE(f.window->UnitTitle->toPlainText(), QStringLiteral("Mortar\nmix"));
        QCOMPARE(f.window->Combo1->currentText(), QStringLiteral("13"));
        QCOMPARE(f.window->Text1[1]->text(), forty.left(36));
        QCOMPARE(f.window->w1[1]->text(), QStringLiteral("1,000"));
        QCOMPARE(f.window->w1[2]->text(), QString());
        QCOMPARE(f.window->w->text(), QStringLiteral("1003.5"));
        // Choice 13 gives thirteen decimals: 3 / 1003.5 is 0.29895366218236…%, which rounds to
        // 0.2989536621824%.
        QCOMPARE(f.window->c1[0]->text(), QStringLiteral("0.2989536621824%"));
        QCOMPARE(f.window->c1[2]->text(), QString());
    }

    // Rows typed since opening or the last Save are offered for saving when the window closes,
    // by its Close, its close box or the main window's close; only Save writes them.
    void closingAsksAboutUnsavedRows_data()
    {
        QTest::addColumn<QString>("typed"); // a weight typed into row 1
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<QString>("closedBy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        // Kept as int so the answers fit in a data column; cast back to a button below.
        const int save = QMessageBox::Save, discard = QMessageBox::Discard,
                  cancel = QMessageBox::Cancel;
        // Each of the three ways to close meets each of the three answers.
        for (const char* by : {"Close", "close box", "main window"}) {
            const QString closedBy = QString::fromLatin1(by);
            QTest::addRow("%s: Save", by)
                << "5" << false << closedBy << save << true << true << true;
            QTest::addRow("%s: Discard", by)
                << "5" << false << closedBy << discard << true << true << false;
            QTest::addRow("%s: Cancel", by)
                << "5" << false << closedBy << cancel << true << false << false;
        }
        QTest::newRow("nothing typed")
            << "" << false << "Close" << cancel << false << true << false;
        QTest::newRow("typed and saved")
            << "5" << true << "Close" << cancel << false << true << true;
        // "5" then Backspace leaves the row as it was, so nothing counts as unsaved.
        QTest::newRow("typed back as it was")
            << "5\b" << false << "Close" << cancel << false << true << false;
    }
    void closingAsksAboutUnsavedRows()
    {
        QFETCH(QString, typed);
        QFETCH(bool, savedFirst);
        QFETCH(QString, closedBy);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        Fixture f;
        const QByteArray before = f.data.bytes();
        QTest::keyClicks(f.window->w1[0], typed);
        if (savedFirst)
            QTest::mouseClick(f.window->Command2, Qt::LeftButton);
        QStringList texts;
        {
            // The reply answers any box that comes during the close; the braces end its life once
            // its texts are read.
            const test::MessageBoxAnswer reply{QMessageBox::StandardButton(answer)};
            if (closedBy == QLatin1String("Close"))
                QTest::mouseClick(f.window->Command3, Qt::LeftButton);
            else if (closedBy == QLatin1String("close box"))
                f.window->close();
            else
                f.main->close();
            texts = reply.texts();
        }
        // When asked, exactly one question is put.
        QCOMPARE(texts, asked ? QStringList({u"Save the percentage table?"_qs}) : QStringList());
        if (!closes) {
            QVERIFY(f.window->isVisible());
            QVERIFY(f.main->isVisible());
            QCOMPARE(f.window->w1[0]->text(), typed);
            QCOMPARE(f.data.bytes(), before);
            return;
        }
        QTRY_VERIFY(!f.main->toolWindow(Tool::Percentage));
        QList<int> changed = test::changedRecords(before, f.data.bytes());
        // The placement record is left out, so only the table's records count.
        changed.removeAll(rec::kPlacement);
        // Save from the question writes only record 3, the row typed into.
        QCOMPARE(changed, written ? QList<int>({3}) : QList<int>());
        if (written)
            QCOMPARE(unitOnDisk(f.data, 3).value.trimmed(), typed);
    }

    // A save the system refuses says so once, with the system's text, and writes nothing.
    void failedWriteIsReported()
    {
        Fixture f;
        const QByteArray before = f.data.bytes();
        f.typeWeights({"5"});
        // While these live, writes fail and the next modal box has its text kept and is closed.
        const test::FailingWrites failing;
        QString text;
        test::closeNextModal(&text);
        QTest::mouseClick(f.window->Command2, Qt::LeftButton);
        // The message carries the system's text for EIO.
        QVERIFY2(text.contains(qt_error_string(EIO)), qPrintable(text));
        QVERIFY(f.window->isVisible());
        // The report was shown once and closed; no other modal box follows.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(f.data.bytes(), before);
    }

    void enterMovesFromANameToItsWeightAndOn()
    {
        Fixture f;
        f.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f.window);
        f.window->Text1[0]->setFocus();
        // Return in a name moves to its weight; keypad Enter in a weight moves on to the next
        // row's name.
        QTest::keyClick(f.window->Text1[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.window->w1[0]);
        QTest::keyClick(f.window->w1[0], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), f.window->Text1[1]);
        // The title takes Enter as Tab as well; Ctrl+Enter breaks its line.
        f.window->UnitTitle->setFocus();
        // Return in the title moves on to Command2 and adds no line break.
        QTest::keyClick(f.window->UnitTitle, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.window->Command2);
        QCOMPARE(f.window->UnitTitle->toPlainText(), QString());
    }

    void tabOrderFollowsTheRows()
    {
        Fixture f;
        QList<QWidget*> order;
        // The full Tab cycle: name and weight of each row in turn, the buttons and choice, the
        // share boxes, the total and back to the first name.
        for (int i = 0; i < Percentage1::kRows; ++i)
            order << f.window->Text1[i] << f.window->w1[i];
        // Command1 and DecimalPercent1 stand in the order but are hidden, so Tab passes them.
        order << f.window->cmdClear << f.window->Combo1 << f.window->UnitTitle << f.window->Command2
              << f.window->Command3;
        for (QLineEdit* box : f.window->c1)
            order << box;
        order << f.window->w << f.window->Text1[0];

        // Focus starts in the first name.
        QCOMPARE(f.window->focusWidget(), order.first());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(f.window->focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.window->focusWidget(), order[i]);
        }
        QVERIFY(!f.window->Command1->isVisible());
        QVERIFY(!f.window->DecimalPercent1->isVisible());
    }

    void layoutAndCaptions()
    {
        Fixture f;
        Percentage1* w = f.window;
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(w->Label4->text(), QStringLiteral("Decimal"));
        QCOMPARE(w->Label6->text(), QStringLiteral("Weight (pts)"));
        QCOMPARE(w->Label8->text(), QStringLiteral("Total Weight"));
        QCOMPARE(w->Command1->text(), QStringLiteral("Command1"));
        // Eleven choices, 0 to 10.
        QCOMPARE(w->Combo1->count(), 11);
        QCOMPARE(w->Combo1->itemText(10), QStringLiteral("10"));
        // Object names carry the row in parentheses.
        QCOMPARE(w->w1[7]->objectName(), QStringLiteral("w1(7)"));
        // Rows 0..11 down the left half, 12..23 down the right half, one line per row.
        for (int i = 0; i < Percentage1::kRows; ++i) {
            QCOMPARE(w->w1[i]->y(), w->Text1[i]->y());
            QCOMPARE(w->c1[i]->y(), w->Text1[i]->y());
            QVERIFY(w->Text1[i]->x() < w->w1[i]->x() && w->w1[i]->x() < w->c1[i]->x());
        }
        // The left column's share boxes end before the right column begins.
        QVERIFY(w->c1[11]->geometry().right() < w->Text1[12]->x());
        QCOMPARE(w->Text1[12]->y(), w->Text1[0]->y());
        QVERIFY(w->cmdClear->x() < w->Command2->x() && w->Command2->x() < w->Command3->x());
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only visible children are checked, so the hidden Command1 and DecimalPercent1 do not
            // count.
            if (child->isVisibleTo(w))
                QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }
};

QTEST_MAIN(TestPercentage)
#include "tst_percentage.moc"
