// The finder: Ctrl+F or its entry opens it, each key lists the matching units, converters and
// tools best first, and Enter or a double click opens the converter with the focus in the
// unit's box, or the tool.

#include "ConverterTestSupport.h"
#include "app/CustomToolBar.h"
#include "calculators/frmLoan.h"
#include "calculators/frmTemperature.h"
#include "clocks/frmWorldClock.h"
#include "converter/FindUnit.h"
#include "converter/UnitLookup.h"

#include <QListWidget>
#include <QScrollBar>

using namespace crvn;
using namespace crvn::test;
using namespace crvn::test::converter;

namespace
{

using crvn::converter::kRowHeight;
using crvn::converter::temperatureScaleNamed;
using crvn::converter::temperatureScaleWords;

constexpr int kPressure = 9;
constexpr int kAbsorbedDose = 13; // group 2, slot 1
constexpr int kFull = 40;         // group 3, slot 7: 49 units
constexpr int kFullGroup = 3;
constexpr int kFullSlot = 7;

// The shipped converters, a hidden unit in Pressure, converter 40 with all 49 units ("Rod 0" ..
// "Rod 48", unit 40 named "Farthingale" instead), and three converters "Vacuum" alike, one in
// the group "Custom 1" and two in "Custom 2".
void writeFinderData(TestDataFile& file)
{
    for (const int converter : {34, 60, 61}) {
        file.setConverterTitle(converter, QStringLiteral("Vacuum"));
        file.setUnit(converter, 0, QStringLiteral("1"), QStringLiteral("Torr (Torr)"),
                     QStringLiteral("1"));
    }
    file.setUnit(kPressure, 1, QStringLiteral("0"), QStringLiteral("Hectopascal (hPa)"),
                 QStringLiteral("0.01"));
    file.setConverterTitle(kFull, QStringLiteral("Old lengths"));
    for (int i = 0; i < 49; ++i)
        file.setUnit(kFull, i, QStringLiteral("1"),
                     i == 40 ? QStringLiteral("Farthingale") : QStringLiteral("Rod %1").arg(i),
                     QString::number(i + 1));
}

// Waits until the window is the one that the keys go to.
bool becomesActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Opens the finder with Ctrl+F on whatever holds the focus in the main window.
FindUnit* finderByCtrlF(MDIForm1& main)
{
    if (!realKeyClick(Qt::Key_F, Qt::ControlModifier))
        return nullptr;
    auto* finder = qobject_cast<FindUnit*>(main.toolWindow(Tool::Finder));
    return finder && becomesActive(finder) ? finder : nullptr;
}

QStringList listed(const FindUnit& finder)
{
    QStringList rows;
    for (int i = 0; i < finder.FindResults->count(); ++i)
        rows << finder.FindResults->item(i)->text();
    return rows;
}

struct Fixture {
    TestDataFile data{shippedDataFile()};
    std::unique_ptr<MDIForm1> main;

    Fixture()
    {
        writeFinderData(data);
        main = shownMainWindow(data, twips::Rect{0, 0, 9600, 7485});
    }
};

enum class Choose { Enter, DoubleClick };

// Types the query into the finder and opens its first row.
void chooseFirst(FindUnit* finder, const QString& query, Choose how)
{
    QVERIFY(finder);
    QVERIFY(realKeyClicks(query));
    QVERIFY(finder->FindResults->count() > 0);
    if (how == Choose::Enter) {
        QVERIFY(realKeyClick(Qt::Key_Return));
    } else {
        // As the desktop delivers a double click: a click, then a press that comes with the
        // double click, then the release (the finder may be gone by then).
        QPointer<QWidget> viewport = finder->FindResults->viewport();
        const QPoint at =
            finder->FindResults->visualItemRect(finder->FindResults->item(0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        if (viewport)
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
}

} // namespace

Q_DECLARE_METATYPE(Choose)

class TestFindUnit : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void initTestCase()
    {
        QVERIFY2(!shippedDataFile().isEmpty(), "the shipped data file was not built");
    }

    // Ctrl+F from the frame or from a box of the sheet, and the entry below the slots, open the
    // one finder with the focus in its box; Escape closes it.
    void opensFromEverywhereAndOnce_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("Ctrl+F on the frame") << "frame";
        QTest::newRow("Ctrl+F in a value box") << "value box";
        QTest::newRow("the entry below the slots") << "entry";
    }
    void opensFromEverywhereAndOnce()
    {
        QFETCH(QString, from);
        Fixture f;
        QVERIFY(f.main);
        QPushButton* entry = f.main->findChild<QPushButton*>(QStringLiteral("FindEntry"));
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        QVERIFY(!entry->text().isEmpty());
        // In the slot panel's free part: below the last slot, inside the panel.
        QVERIFY(entry->geometry().top() >= f.main->slotButton(21)->geometry().bottom());
        QVERIFY(f.main->Picture2->rect().contains(entry->geometry()));

        if (from == QLatin1String("value box")) {
            clickSlot(*f.main, kPressure);
            realClick(f.main->converterSheet()->Conversn[3]);
            QCOMPARE(QApplication::focusWidget(), f.main->converterSheet()->Conversn[3]);
        }
        FindUnit* finder = nullptr;
        if (from == QLatin1String("entry")) {
            realClick(entry);
            finder = qobject_cast<FindUnit*>(f.main->toolWindow(Tool::Finder));
            QVERIFY(finder && becomesActive(finder));
        } else {
            finder = finderByCtrlF(*f.main);
        }
        QVERIFY(finder);
        QCOMPARE(finder->objectName(), QStringLiteral("FindUnit"));
        QVERIFY(finder->isWindow());
        QCOMPARE(finder->FindText->objectName(), QStringLiteral("FindText"));
        QCOMPARE(finder->FindResults->objectName(), QStringLiteral("FindResults"));
        QCOMPARE(QApplication::focusWidget(), finder->FindText);
        QVERIFY(realKeyClicks(QStringLiteral("bar")));

        // Asked again, the same finder comes forward with what was typed.
        QVERIFY(makeActive(f.main.get()));
        realClick(f.main->slotButton(1));
        QVERIFY(makeActive(f.main.get()));
        QVERIFY(finderByCtrlF(*f.main) == finder);
        QCOMPARE(finder->FindText->text(), QStringLiteral("bar"));

        QVERIFY(realKeyClick(Qt::Key_Escape));
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
    }

    // Each key lists at once what matches, best first, with the unit's converter beside it.
    void listsBestMatchesFirst_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("first");
        const QString dash = QStringLiteral(" \u2014 ");
        QTest::newRow("symbol") << "psi"
                                << QStringList{"Pound-force per square inch (psi)" + dash +
                                               "Pressure"};
        QTest::newRow("capitals and a slash")
            << "KM/H" << QStringList{"Kilometre per hour (km/h)" + dash + "Speed"};
        QTest::newRow("accent typed")
            << QString::fromUtf8("mètre") << QStringList{"Metre (m)" + dash + "Length"};
        QTest::newRow("a converter's title")
            << "Pressure" << QStringList{"Pressure" + dash + "converter"};
        QTest::newRow("a tool by its slot name") << "loan" << QStringList{"Loan" + dash + "tool"};
        QTest::newRow("a tool by its key's tooltip")
            << "world" << QStringList{"World Clock" + dash + "tool"};
        QTest::newRow("hidden unit marked")
            << "hpa" << QStringList{"Hectopascal (hPa)" + dash + "Pressure (hidden)"};
        QTest::newRow("rows alike tell their group and converter")
            << "torr"
            << QStringList{"Torr (Torr)" + dash + "Pressure",
                           "Torr (Torr)" + dash + "Vacuum (Custom 1)",
                           "Torr (Torr)" + dash + "Vacuum (Custom 2, converter 60)",
                           "Torr (Torr)" + dash + "Vacuum (Custom 2, converter 61)"};
        QTest::newRow("a temperature scale")
            << "fahrenheit" << QStringList{"Temperature" + dash + "tool"};
        QTest::newRow("a temperature symbol")
            << "degC" << QStringList{"Temperature" + dash + "tool"};
        QTest::newRow("a scale by its symbol and degree sign")
            << QString::fromUtf8("°F") << QStringList{"Temperature" + dash + "tool"};
        QTest::newRow("a decibel unit") << "dBm" << QStringList{"dB-dBm" + dash + "tool"};
        QTest::newRow("nothing matches") << "zorkmid" << QStringList{"No unit matches \"zorkmid\""};
        QTest::newRow("a word people type for a unit")
            << "kph" << QStringList{"Kilometre per hour (km/h)" + dash + "Speed"};
        QTest::newRow("an alias of two words")
            << "sqft" << QStringList{QString::fromUtf8("Square foot (ft²)") + dash + "Area"};
        QTest::newRow("a plural typed") << "lbs" << QStringList{"Pound (lb)" + dash + "Mass"};
        QTest::newRow("the symbol, a word start, then an alias holding it inside a word")
            << "mph"
            << QStringList{"Mile per hour (mph)" + dash + "Speed",
                           "Mile per hour per second (mph/s)" + dash + "Acceleration",
                           "Kilometre per hour (km/h)" + dash + "Speed"};
        QTest::newRow("whole word, then word start")
            << "rod 4"
            << QStringList{"Rod 4" + dash + "Old lengths", "Rod 41" + dash + "Old lengths"};
    }
    void listsBestMatchesFirst()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, first);
        Fixture f;
        QVERIFY(f.main);
        FindUnit* finder = finderByCtrlF(*f.main);
        QVERIFY(finder);
        // The list follows each key, no timer: after the first letter it already lists.
        QVERIFY(realKeyClicks(query.left(1)));
        const QStringList afterOne = listed(*finder);
        QVERIFY(realKeyClicks(query.mid(1)));
        const QStringList rows = listed(*finder);
        QVERIFY(!afterOne.isEmpty());
        QCOMPARE(rows.mid(0, first.size()), first);
        // An empty list says so on screen and to a screen reader, in a row that opens nothing.
        const bool none = first.first().startsWith(QLatin1String("No unit matches"));
        QCOMPARE(finder->FindResults->accessibleDescription(), none ? first.first() : QString());
        QCOMPARE(finder->FindResults->currentRow(), none ? -1 : 0);
    }

    // Down and Up move in the list while the typing stays in the box; the row chosen opens.
    void arrowsChooseTheRow()
    {
        Fixture f;
        QVERIFY(f.main);
        FindUnit* finder = finderByCtrlF(*f.main);
        QVERIFY(finder);
        QVERIFY(realKeyClicks(QStringLiteral("rod 4")));
        QVERIFY(realKeyClick(Qt::Key_Down));
        QVERIFY(realKeyClick(Qt::Key_Down));
        QVERIFY(realKeyClick(Qt::Key_Up));
        QCOMPARE(QApplication::focusWidget(), finder->FindText);
        QCOMPARE(finder->FindResults->currentRow(), 1);
        QVERIFY(realKeyClick(Qt::Key_Return));
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
        GeneralConverter* sheet = f.main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->converterNumber(), kFull);
        QCOMPARE(QApplication::focusWidget(), sheet->Conversn[41]); // "Rod 41"
    }

    // Opening a converter as a click on its slot does: its group selected, the slot disabled,
    // the sheet on it, the focus in the unit's value box, the row in sight.
    void opensTheConverterAtTheUnit_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<Choose>("how");
        QTest::addColumn<int>("converter");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("row");
        // Unit 23; the hidden unit 1 moves it up to row 22.
        QTest::newRow("group 1, Enter")
            << "psi" << Choose::Enter << kPressure << 1 << kPressure << 22;
        QTest::newRow("group 1, double click")
            << "psi" << Choose::DoubleClick << kPressure << 1 << kPressure << 22;
        QTest::newRow("group 2") << "gray (gy)" << Choose::Enter << kAbsorbedDose << 2 << 1 << 0;
        // A prefixed unit that the sheet does not list opens at its base unit, the sievert.
        QTest::newRow("a prefix on an SI unit, under its base")
            << "mSv" << Choose::Enter << kAbsorbedDose << 2 << 1 << 7;
        QTest::newRow("far down a full converter")
            << "farthingale" << Choose::DoubleClick << kFull << kFullGroup << kFullSlot << 40;
        QTest::newRow("a converter's title")
            << "old lengths" << Choose::Enter << kFull << kFullGroup << kFullSlot << 0;
    }
    void opensTheConverterAtTheUnit()
    {
        QFETCH(QString, query);
        QFETCH(Choose, how);
        QFETCH(int, converter);
        QFETCH(int, group);
        QFETCH(int, slot);
        QFETCH(int, row);
        Fixture f;
        QVERIFY(f.main);
        // Another converter is open, in group 2.
        clickGroup(*f.main, 2);
        clickSlot(*f.main, 5);
        QCOMPARE(f.main->converterSheet()->converterNumber(), 17);
        FindUnit* finder = finderByCtrlF(*f.main);
        chooseFirst(finder, query, how);
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));

        QCOMPARE(f.main->groupNumber(), group);
        for (int g = 1; g <= 8; ++g)
            QCOMPARE(f.main->groupButton(g)->isEnabled(), g != group);
        for (int s = 1; s <= 21; ++s)
            QCOMPARE(f.main->slotButton(s)->isEnabled(), s != slot);
        QCOMPARE(f.main->converterNumber(), converter);
        GeneralConverter* sheet = f.main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->converterNumber(), converter);
        QTRY_VERIFY(f.main->isActiveWindow());
        QLineEdit* box = sheet->Conversn[row];
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), box->text());

        const int rowTop = sheet->panelTopTwips() + kRowHeight * row;
        QVERIFY(rowTop >= 360);
        QVERIFY(rowTop + kRowHeight <= twips::fromPixels(sheet->Picture2->y()));
        // The scroll bar agrees with where the rows stand: one line up moves them one row.
        if (row > 18) {
            const int top = sheet->panelTopTwips();
            QVERIFY(clickScrollBar(sheet->VScroll1, ScrollBarPart::LineUp));
            QCOMPARE(sheet->panelTopTwips(), top + kRowHeight);
        }

        // Typing goes into the unit's box at once and converts.
        QVERIFY(realKeyClicks(QStringLiteral("2")));
        QCOMPARE(box->text(), QStringLiteral("2"));
    }

    // A row chosen while the sheet is in configure mode opens its converter in normal mode, the
    // unit's value box ready: a number typed next is a value, never a factor.
    void configureModeEndsAtAFinderRow()
    {
        Fixture f;
        QVERIFY(f.main);
        clickGroup(*f.main, kFullGroup);
        clickSlot(*f.main, kFullSlot);
        GeneralConverter* sheet = f.main->converterSheet();
        click(sheet->Command1);
        QVERIFY(sheet->isConfigureMode());
        const QByteArray before = f.data.bytes();
        chooseFirst(finderByCtrlF(*f.main), QStringLiteral("farthingale"), Choose::Enter);
        QTRY_VERIFY(f.main->isActiveWindow());
        QVERIFY(!sheet->isConfigureMode());
        QCOMPARE(sheet->Command1->text(), QStringLiteral("Configure"));
        QTRY_COMPARE(QApplication::focusWidget(), sheet->Conversn[40]);
        const int rowTop = sheet->panelTopTwips() + kRowHeight * 40;
        QVERIFY(rowTop >= 360);
        QVERIFY(rowTop + kRowHeight <= twips::fromPixels(sheet->Picture2->y()));
        QVERIFY(realKeyClicks(QStringLiteral("2")));
        QCOMPARE(sheet->Conversn[40]->text(), QStringLiteral("2"));
        QCOMPARE(sheet->UnitFactor[40]->text(), QStringLiteral("41"));
        QCOMPARE(f.data.bytes(), before);
    }

    // Every word for a temperature scale lists the Temperature tool; its row opens the tool with
    // that scale's box ready for a number. The tool's own name opens it at Celsius.
    void temperatureScaleOpensItsBox_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("box"); // the objectName of the box that gets the focus
        const char* boxes[] = {"C", "F", "K", "R"};
        for (const QString& word : temperatureScaleWords()) {
            if (word.size() < 2) // a lone letter starts too many words to name a scale
                continue;
            const auto scale = temperatureScaleNamed(word);
            QVERIFY(scale);
            QTest::addRow("%s", qPrintable(word)) << word << boxes[int(*scale)];
        }
        QTest::newRow("a scale in capitals") << "Fahrenheit"
                                             << "F";
        QTest::newRow("the tool's name") << "temperature"
                                         << "C";
    }
    void temperatureScaleOpensItsBox()
    {
        QFETCH(QString, query);
        QFETCH(QString, box);
        Fixture f;
        QVERIFY(f.main);
        FindUnit* finder = finderByCtrlF(*f.main);
        QVERIFY(finder);
        QVERIFY(realKeyClicks(query));
        const QString row = QStringLiteral("Temperature \u2014 tool");
        const int at = int(listed(*finder).indexOf(row));
        QVERIFY2(at >= 0, qPrintable(listed(*finder).join(u'|')));
        for (int i = 0; i < at; ++i)
            QVERIFY(realKeyClick(Qt::Key_Down));
        QCOMPARE(finder->FindResults->currentItem()->text(), row);
        QVERIFY(realKeyClick(Qt::Key_Return));
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
        auto* temperature = qobject_cast<frmTemperature*>(f.main->toolWindow(Tool::Temperature));
        QVERIFY(temperature);
        QTRY_VERIFY(temperature->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), box);
        QVERIFY(realKeyClicks(QStringLiteral("100")));
        auto* edited = temperature->findChild<QLineEdit*>(box);
        QVERIFY(edited);
        QCOMPARE(edited->text(), QStringLiteral("100"));
    }

    // A hidden unit opens its converter without a row for it; the focus goes to the first box.
    void hiddenUnitOpensItsConverter()
    {
        Fixture f;
        QVERIFY(f.main);
        chooseFirst(finderByCtrlF(*f.main), QStringLiteral("hectopascal"), Choose::Enter);
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
        GeneralConverter* sheet = f.main->converterSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->converterNumber(), kPressure);
        QVERIFY(!rowNames(*sheet).contains(QStringLiteral("Hectopascal (hPa)")));
        QTRY_VERIFY(f.main->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), sheet->Conversn[0]);
    }

    void toolRowOpensTheTool_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<Choose>("how");
        QTest::addColumn<Tool>("tool");
        QTest::newRow("loan, Enter") << "loan" << Choose::Enter << Tool::Loan;
        QTest::newRow("world clock, double click")
            << "world clock" << Choose::DoubleClick << Tool::WorldClock;
    }
    void toolRowOpensTheTool()
    {
        QFETCH(QString, query);
        QFETCH(Choose, how);
        QFETCH(Tool, tool);
        Fixture f;
        QVERIFY(f.main);
        chooseFirst(finderByCtrlF(*f.main), query, how);
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
        QWidget* window = f.main->toolWindow(tool);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window->isActiveWindow());
    }

    // A save while the finder stays open shows in its next search: a unit renamed in configure
    // mode, and the converter in its group after the group was renamed.
    void followsSavesWhileOpen()
    {
        Fixture f;
        QVERIFY(f.main);
        FindUnit* finder = finderByCtrlF(*f.main);
        QVERIFY(finder);
        QVERIFY(realKeyClicks(QStringLiteral("smoot")));
        QCOMPARE(listed(*finder), QStringList{QStringLiteral("No unit matches \"smoot\"")});

        QVERIFY(makeActive(f.main.get()));
        clickGroup(*f.main, kFullGroup);
        clickSlot(*f.main, kFullSlot);
        GeneralConverter* sheet = f.main->converterSheet();
        click(sheet->Command1);
        QVERIFY(typeInto(sheet->UnitName[5], QStringLiteral("Smoot")));
        click(sheet->Command2); // "Save"

        QVERIFY(makeActive(finder));
        QVERIFY(typeInto(finder->FindText, QStringLiteral("smoot")));
        QCOMPARE(listed(*finder), QStringList{QStringLiteral("Smoot \u2014 Old lengths")});

        // The group renamed: the finder still opens the converter in its group.
        QVERIFY(makeActive(f.main.get()));
        click(sheet->Command8); // "Button": the group renaming
        auto* renaming = qobject_cast<CustomToolBar*>(f.main->toolWindow(Tool::GroupRenaming));
        QVERIFY(renaming);
        QVERIFY(typeInto(renaming->Text3, QStringLiteral("Yards")));
        click(renaming->Command1);
        QCOMPARE(f.main->groupButton(kFullGroup)->text(), QStringLiteral("Yards"));
        click(sheet->Command1); // "Finish Config."
        QVERIFY(!sheet->isConfigureMode());
        clickGroup(*f.main, 1);

        QVERIFY(makeActive(finder));
        QVERIFY(typeInto(finder->FindText, QStringLiteral("smoot")));
        QVERIFY(realKeyClick(Qt::Key_Return));
        QTRY_VERIFY(!f.main->toolWindow(Tool::Finder));
        QCOMPARE(f.main->groupNumber(), kFullGroup);
        QVERIFY(!f.main->groupButton(kFullGroup)->isEnabled());
        QCOMPARE(f.main->groupButton(kFullGroup)->text(), QStringLiteral("Yards"));
        QTRY_COMPARE(QApplication::focusWidget(), sheet->Conversn[5]);
    }

    // A German desktop: letters with umlauts typed in the finder find the names spelled either
    // way, and a unit opens as anywhere else.
    void germanDesktop()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TestDataFile data(shippedDataFile());
        data.setConverterTitle(kFull, QStringLiteral("Fässer"));
        data.setUnit(kFull, 0, QStringLiteral("1"), QStringLiteral("Ölfass"), QStringLiteral("1"));
        data.setUnit(kFull, 1, QStringLiteral("1"), QStringLiteral("Maß"), QStringLiteral("2.5"));
        auto main = shownMainWindow(data, twips::Rect{0, 0, 9600, 7485});
        QVERIFY(main);
        FindUnit* finder = finderByCtrlF(*main);
        QVERIFY(finder);
        QVERIFY(realKeyClicks(QStringLiteral("olfass")));
        QCOMPARE(listed(*finder).value(0), QStringLiteral("Ölfass \u2014 Fässer"));
        QVERIFY(typeInto(finder->FindText, QStringLiteral("MASS")));
        QCOMPARE(listed(*finder).value(0), QStringLiteral("Maß \u2014 Fässer"));
        QVERIFY(realKeyClick(Qt::Key_Return));
        QTRY_VERIFY(main->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), main->converterSheet()->Conversn[1]);
        QVERIFY(realKeyClicks(QStringLiteral("1,5")));
        QCOMPARE(main->converterSheet()->Conversn[0]->text(), QStringLiteral("0,6"));
    }
};

QTEST_MAIN(TestFindUnit)
#include "tst_findunit.moc"
