// One scripted session that uses every window and every action that writes, checking after
// each action that exactly the records that action owns changed in the file on disk, and
// nothing else.

#include "app/CustomToolBar.h"
#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "clocks/FunClock.h"
#include "clocks/frmWorldClock.h"
#include "converter/GeneralConverter.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace crvn;
using namespace crvn::test;

namespace
{

// Gives every integer from first to last, both included: range(35, 42) has eight members, and a
// first above last gives an empty set.
QSet<int> range(int first, int last)
{
    QSet<int> s;
    for (int n = first; n <= last; ++n)
        s.insert(n);
    return s;
}

// Each converter owns 50 consecutive records starting at 50 * converter + 1: converter 2 gives 101
// to 150, and converter 3 gives 151 to 200.
QSet<int> converterBlock(int converter)
{
    return range(50 * converter + 1, 50 * converter + 50);
}

// These are two runs of 11 records in all. The gap 35 to 42 between them is the range the group
// renaming step owns.
QSet<int> worldClockRecords()
{
    return range(31, 34) | range(43, 49);
}

} // namespace

class RecordMapTest : public QObject
{
    Q_OBJECT

private slots:
    // The default locale is fixed before any window exists, so text formatted with the default
    // locale does not depend on the machine running the test.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void everyWritingActionChangesOnlyItsOwnRecords();
};

void RecordMapTest::everyWritingActionChangesOnlyItsOwnRecords()
{
    // With no shipped file, a blank test file gets a title and one unit for converter 1, so
    // browsing has a configured converter to show.
    const QString shipped = shippedDataFile();
    std::unique_ptr<TestDataFile> file = shipped.isEmpty()
                                             ? std::make_unique<TestDataFile>()
                                             : std::make_unique<TestDataFile>(shipped);
    if (shipped.isEmpty()) {
        file->setConverterTitle(1, QStringLiteral("Length"), QStringLiteral("Default"));
        file->setUnit(1, 0, QStringLiteral("1"), QStringLiteral("metre"), QStringLiteral("1"));
    }
    // `original` stays fixed for the whole-session check at the end. `before` moves forward after
    // each step.
    const QByteArray original = file->bytes();
    auto main = shownMainWindow(*file);
    QVERIFY(main);

    QByteArray before = file->bytes();
    QSet<int> allChanged;
    // Runs one action; the records it changed must lie within `owned` and include `mustChange`.
    const auto step = [&](const char* what, const QSet<int>& owned, const QSet<int>& mustChange,
                          const std::function<void()>& action) {
        // The action runs first, then the file is read back from disk and compared record by
        // record with the bytes from before it.
        action();
        const QByteArray after = file->bytes();
        const QList<int> changedList = changedRecords(before, after);
        const QSet<int> changed(changedList.begin(), changedList.end());
        // The step fails if any changed record lies outside `owned` or any record in `mustChange`
        // stayed the same. For example, group renaming changing 37 and 38 passes, but changing 43
        // fails.
        if (!(changed - owned).isEmpty() || !(mustChange - changed).isEmpty()) {
            QStringList numbers;
            for (int n : changedList)
                numbers << QString::number(n);
            QFAIL(qPrintable(QStringLiteral("%1 changed records %2")
                                 .arg(QLatin1String(what), numbers.join(QLatin1Char(',')))));
        }
        // No action may grow or shrink the file; records are only rewritten in place.
        QCOMPARE(after.size(), before.size());
        allChanged |= changed;
        // Each later step is then measured only against the state left by the one before it.
        before = after;
    };

    // Opening converters, groups and every tool without saving writes nothing.
    step("browsing", {}, {}, [&] {
        // Clicking every slot of the current group opens each of its converters in turn; this must
        // write nothing.
        for (int slot = 1; slot <= 12; ++slot)
            QTest::mouseClick(main->slotButton(slot), Qt::LeftButton);
        QTest::mouseClick(main->groupButton(3), Qt::LeftButton);
        QTest::mouseClick(main->slotButton(4), Qt::LeftButton);
        QTest::mouseClick(main->groupButton(1), Qt::LeftButton);
        for (Tool t : {Tool::Temperature, Tool::DbDbm, Tool::Solution, Tool::Loan, Tool::Constants,
                       Tool::About, Tool::Readme, Tool::NewUnitHelp}) {
            QWidget* w = main->openTool(t);
            QVERIFY(w);
            w->close();
        }
    });

    // Converter 2: configure, edit the title and a factor, finish configuring.
    QTest::mouseClick(main->slotButton(2), Qt::LeftButton);
    GeneralConverter* sheet = main->converterSheet();
    QVERIFY(sheet);
    // Slot 2 of group 1 must be converter 2, or converterBlock(2) would be the wrong range to
    // allow.
    QCOMPARE(main->converterNumber(), 2);
    // The whole block is allowed to change, but only the title record has to change.
    step("Finish Config.", converterBlock(2), {rec::kConverterTitle(2)}, [&] {
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QVERIFY(sheet->isConfigureMode());
        QVERIFY(typeInto(sheet->UnitTitle, QStringLiteral(" edited"), Typing::Append));
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QVERIFY(!sheet->isConfigureMode());
    });

    // Converter 3: configure, change the first unit's name, Save.
    QTest::mouseClick(main->slotButton(3), Qt::LeftButton);
    QCOMPARE(main->converterNumber(), 3);
    step("Save", converterBlock(3), {rec::kConverterUnit(3, 0)}, [&] {
        // Command1 enters configure mode, and Command2 then saves with the edited unit name.
        QTest::mouseClick(sheet->Command1, Qt::LeftButton);
        QVERIFY(typeInto(sheet->UnitName[0], QStringLiteral("x"), Typing::Append));
        QTest::mouseClick(sheet->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(sheet->Command5, Qt::LeftButton); // Cancel: back to normal mode
    sheet->close();

    // Only record 37 of the range 35 to 42 has to change for this renaming.
    step("group renaming OK", range(35, 42), {37}, [&] {
        auto* w = qobject_cast<CustomToolBar*>(main->openTool(Tool::GroupRenaming));
        QVERIFY(w);
        QVERIFY(typeInto(w->Text3, QStringLiteral("Mine"), Typing::Append));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    });

    step("percentage Save", range(2, 26), {2, 3}, [&] {
        auto* w = qobject_cast<Percentage1*>(main->openTool(Tool::Percentage));
        QVERIFY(w);
        QVERIFY(typeInto(w->UnitTitle, QStringLiteral("Brine"), Typing::Append));
        QVERIFY(typeInto(w->Text1[0], QStringLiteral("Salt"), Typing::Append));
        QVERIFY(typeInto(w->w1[0], QStringLiteral("5"), Typing::Append));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        w->close();
    });

    step("personal clock close", {rec::kPersonalClock}, {rec::kPersonalClock}, [&] {
        auto* w = qobject_cast<FunClock*>(main->openTool(Tool::FunClock));
        QVERIFY(w);
        QVERIFY(typeInto(w->txtName, QStringLiteral("Ann"), Typing::Append));
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        // The next click comes once the closed window is gone, as by hand.
        QTRY_VERIFY(!main->toolWindow(Tool::FunClock));
    });

    // Only zone 5's record must change, though every world clock record is allowed to change.
    step("world clock close", worldClockRecords(), {rec::kZone(5)}, [&] {
        auto* w = qobject_cast<frmWorldClock*>(main->openTool(Tool::WorldClock));
        QVERIFY(w);
        // Well formed, so that the world clock opened again keeps it and writes it back as it is.
        w->TimeZone[5]->setEditText(QStringLiteral("(GMT+03:00) Zone"));
        w->close();
    });

    // Closing the main window closes the clocks as their own close does: they store their
    // entries; the sheet's unsaved edits are discarded.
    step("main window close", QSet<int>{rec::kPlacement, rec::kPersonalClock} | worldClockRecords(),
         {rec::kPlacement, rec::kPersonalClock, rec::kZone(0)}, [&] {
             auto* clock = qobject_cast<FunClock*>(main->openTool(Tool::FunClock));
             QVERIFY(clock);
             QVERIFY(typeInto(clock->txtName, QStringLiteral("Bob"), Typing::Append));
             auto* world = qobject_cast<frmWorldClock*>(main->openTool(Tool::WorldClock));
             QVERIFY(world);
             world->TimeZone[0]->setEditText(QStringLiteral("Other  -0500"));
             QTest::mouseClick(main->slotButton(4), Qt::LeftButton);
             QTest::mouseClick(main->converterSheet()->Command1, Qt::LeftButton);
             QVERIFY(typeInto(main->converterSheet()->UnitTitle, QStringLiteral(" unsaved"),
                              Typing::Append));
             // Moving the window 300 twips to the right changes its geometry, so closing it must
             // rewrite the placement record.
             twips::Rect r = main->restorableGeometry();
             r.left += 300;
             main->setTwipsGeometry(r);
             // This answers the one question about the sheet's unsaved title with Discard, so
             // converter 4's block must stay unwritten.
             MessageBoxAnswer discard(QMessageBox::Discard);
             QVERIFY(main->close());
             QCOMPARE(discard.texts().size(), 1);
         });

    // Over the whole session: only records of the actions used, and record 1 untouched.
    const QSet<int> owned = converterBlock(2) | converterBlock(3) | range(35, 42) | range(2, 26) |
                            QSet<int>{27, 28} | worldClockRecords();
    const QList<int> sessionList = changedRecords(original, file->bytes());
    const QSet<int> session(sessionList.begin(), sessionList.end());
    QVERIFY((session - owned).isEmpty());
    // The session diff equals the union of step diffs only if no later step put a record back to
    // its original bytes. That catches a step undoing an earlier write.
    QCOMPARE(session, allChanged);
    // Records are 60 bytes, so record 1 is the first 60 bytes of the file. It must keep its exact
    // original bytes.
    QCOMPARE(file->record(1), original.left(60));
}

QTEST_MAIN(RecordMapTest)
#include "tst_recordmap.moc"
