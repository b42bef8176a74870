#include "app/MDIForm1.h"
#include "calculators/TemperatureMath.h"
#include "calculators/frmTemperature.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"
#include "ui/Placement.h"
#include "ui/WindowSupport.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace crvn;
using temperature::Scale;

namespace
{

// The main window on a blank data file with the temperature window open and active, so that
// keys and clicks reach it as on a desktop.
struct Fixture : test::ToolFixture<frmTemperature, Tool::Temperature> {
    QLineEdit* box(Scale scale) const
    {
        QLineEdit* const boxes[] = {window->C, window->F, window->K, window->R};
        return boxes[int(scale)];
    }
    QStringList texts() const
    {
        return {window->C->text(), window->F->text(), window->K->text(), window->R->text()};
    }
};

} // namespace

class TestTemperature : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Each box converts into the three others (the conversions themselves are the rules'
    // table in tst_temperaturemath).
    void eachBoxFillsTheOthers_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // C, F, K, R

        QTest::newRow("100 C") << int(Scale::Celsius) << "100"
                               << QStringList{"100", "212", "373.15", "671.67"};
        QTest::newRow("-40 F") << int(Scale::Fahrenheit) << "-40"
                               << QStringList{"-40", "-40", "233.15", "419.67"};
        QTest::newRow("0 K") << int(Scale::Kelvin) << "0"
                             << QStringList{"-273.15", "-459.67", "0", "0"};
        QTest::newRow("671.67 R") << int(Scale::Rankine) << "671.67"
                                  << QStringList{"100", "212", "373.15", "671.67"};
        // The edited box keeps its text as typed.
        QTest::newRow("edited text kept")
            << int(Scale::Celsius) << "100.0" << QStringList{"100.0", "212", "373.15", "671.67"};
    }
    void eachBoxFillsTheOthers()
    {
        QFETCH(int, edited);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Fixture f;
        QTest::keyClicks(f.box(Scale(edited)), typed);
        QCOMPARE(f.texts(), expected);
    }

    // A result that cannot be shown empties its box, typed key by key, so that every box held a
    // value before the last key.
    void overflowEmptiesTheBoxesThatCannotBeShown_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QStringList>("expected"); // C, F, K, R after "1e308"
        for (const char* locale : {"en_US", "de_DE"}) {
            const auto row = [locale](const char* name) -> QTestData& {
                return QTest::addRow("%s %s", locale, name) << QString::fromLatin1(locale);
            };
            row("C: F and R overflow")
                << int(Scale::Celsius) << QStringList{"1e308", "", "1E+308", ""};
            row("F: C and K overflow")
                << int(Scale::Fahrenheit) << QStringList{"", "1e308", "", "1E+308"};
            row("K: F and R overflow")
                << int(Scale::Kelvin) << QStringList{"1E+308", "", "1e308", ""};
            row("R: all overflow") << int(Scale::Rankine) << QStringList{"", "", "", "1e308"};
        }
    }
    void overflowEmptiesTheBoxesThatCannotBeShown()
    {
        QFETCH(QString, locale);
        QFETCH(int, edited);
        QFETCH(QStringList, expected);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        test::realClick(f.box(Scale(edited)));
        QVERIFY(test::realKeyClicks(QStringLiteral("1e30")));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f.box(Scale(i))->text().isEmpty()); // the values of 1e30
        QVERIFY(test::realKeyClicks(QStringLiteral("8")));
        QCOMPARE(f.texts(), expected);
        // A text that is no number leaves the boxes as they are; a number fills them again.
        QVERIFY(test::realKeyClicks(QStringLiteral("x")));
        QCOMPARE(f.texts()[(edited + 1) % 4], expected[(edited + 1) % 4]);
        QVERIFY(test::realKeyClick(Qt::Key_Backspace));
        QVERIFY(test::realKeyClick(Qt::Key_Backspace));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f.box(Scale(i))->text().isEmpty()); // the values of 1e30 again
    }

    void everyKeyReleaseRecomputes()
    {
        Fixture f;
        QTest::keyClick(f.window->C, Qt::Key_1);
        QCOMPARE(f.texts(), (QStringList{"1", "33.8", "274.15", "493.47"}));
        QTest::keyClick(f.window->C, Qt::Key_2);
        QCOMPARE(f.texts(), (QStringList{"12", "53.6", "285.15", "513.27"}));
        // Deleting the whole number leaves no value of an earlier number behind.
        QTest::keyClick(f.window->C, Qt::Key_Backspace);
        QCOMPARE(f.texts(), (QStringList{"1", "33.8", "274.15", "493.47"}));
        QTest::keyClick(f.window->C, Qt::Key_Backspace);
        QCOMPARE(f.texts(), (QStringList{"", "", "", ""}));
        // A key that changes nothing converts nothing: the other boxes are not rewritten from C.
        QTest::keyClicks(f.window->C, QStringLiteral("5"));
        QCOMPARE(f.window->F->text(), QStringLiteral("41"));
        f.window->F->setText(QStringLiteral("x"));
        QTest::keyClick(f.window->C, Qt::Key_Shift);
        QTest::keyClick(f.window->C, Qt::Key_End);
        QCOMPARE(f.window->F->text(), QStringLiteral("x"));
    }

    // Keys that move the cursor or the focus change no text and convert nothing. With a real
    // keyboard the release of Tab lands in the next box, whose rounded text must not be taken
    // as typed.
    void movingBetweenBoxesConvertsNothing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected"); // C, F, K, R
        QTest::newRow("en_US 100.0 C") << "en_US" << int(Scale::Celsius) << "100.0"
                                       << QStringList{"100.0", "212", "373.15", "671.67"};
        QTest::newRow("en_US 0.1 K")
            << "en_US" << int(Scale::Kelvin) << "0.1"
            << QStringList{"-273.05", "-459.49", "0.1", "0.180000000000007"};
        QTest::newRow("en_US 1e2 F")
            << "en_US" << int(Scale::Fahrenheit) << "1e2"
            << QStringList{"37.7777777777778", "1e2", "310.927777777778", "559.67"};
        QTest::newRow("de_DE 37,50 C") << "de_DE" << int(Scale::Celsius) << "37,50"
                                       << QStringList{"37,50", "99,5", "310,65", "559,17"};
        QTest::newRow("de_DE 2,50 R")
            << "de_DE" << int(Scale::Rankine) << "2,50"
            << QStringList{"-271,761111111111", "-457,17", "1,38888888888897", "2,50"};
        QTest::newRow("de_DE -40,0 F") << "de_DE" << int(Scale::Fahrenheit) << "-40,0"
                                       << QStringList{"-40", "-40,0", "233,15", "419,67"};
    }
    void movingBetweenBoxesConvertsNothing()
    {
        QFETCH(QString, locale);
        QFETCH(int, edited);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        test::realClick(f.box(Scale(edited)));
        QVERIFY(test::realKeyClicks(typed));
        QCOMPARE(f.texts(), expected);

        QList<QKeyCombination> moves = {Qt::Key_Tab,
                                        QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab)};
        moves += test::movingKeys();
        moves += {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab};
        moves += QList<QKeyCombination>(3, QKeyCombination(Qt::ShiftModifier, Qt::Key_Tab));
        for (const QKeyCombination move : moves) {
            QVERIFY(test::realKeyClick(move.key(), move.keyboardModifiers()));
            QCOMPARE(f.texts(), expected);
        }
        // A key that changes the text converts again.
        test::realClick(f.box(Scale(edited)));
        QVERIFY(test::realKeyClick(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::realKeyClicks(QStringLiteral("5")));
        const temperature::Texts fromFive =
            temperature::convertFrom(Scale(edited), {"5", "5", "5", "5"});
        QCOMPARE(f.texts(), QStringList(fromFive.begin(), fromFive.end()));
    }

    void textThatIsNoNumberEmptiesTheOthers_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("typed");
        QTest::newRow("lone minus in C") << int(Scale::Celsius) << "-";
        QTest::newRow("lone point in F") << int(Scale::Fahrenheit) << ".";
        QTest::newRow("letters in K") << int(Scale::Kelvin) << "abc";
        QTest::newRow("number then letter in R") << int(Scale::Rankine) << "5x";
    }
    void textThatIsNoNumberEmptiesTheOthers()
    {
        QFETCH(int, edited);
        QFETCH(QString, typed);
        Fixture f;
        const QStringList before{"c", "f", "k", "r"};
        for (int i = 0; i < 4; ++i)
            f.box(Scale(i))->setText(before[i]);
        f.box(Scale(edited))->clear();
        // No box keeps the value of an earlier text: "5" converts on its own key release, and
        // "x" after it empties what it gave.
        QStringList expected(4, QString());
        expected[edited] = typed;
        QTest::keyClicks(f.box(Scale(edited)), typed);
        QCOMPARE(f.texts(), expected);
    }

    // A temperature below absolute zero, or a number too large for the program, is told in its
    // own box, seen and heard, and no other scale shows a value; typed on to a temperature, the
    // note goes and the scales come back. In English and German.
    void noTemperatureIsToldInItsBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        for (const char* locale : {"en_US", "de_DE"}) {
            const bool german = QByteArrayView(locale) == "de_DE";
            QTest::addRow("%s -500 C", locale) << locale << int(Scale::Celsius) << "-500"
                                               << "Below absolute zero: -500";
            QTest::addRow("%s -459.7 F", locale)
                << locale << int(Scale::Fahrenheit) << (german ? "-459,7" : "-459.7")
                << (german ? "Below absolute zero: -459,7" : "Below absolute zero: -459.7");
            QTest::addRow("%s -1 K", locale) << locale << int(Scale::Kelvin) << "-1"
                                             << "Below absolute zero: -1";
            QTest::addRow("%s -0.5 R", locale)
                << locale << int(Scale::Rankine) << (german ? "-0,5" : "-0.5")
                << (german ? "Below absolute zero: -0,5" : "Below absolute zero: -0.5");
            QTest::addRow("%s 1e400 C", locale) << locale << int(Scale::Celsius) << "1e400"
                                                << "Too large a number: 1e400";
        }
    }
    void noTemperatureIsToldInItsBox()
    {
        QFETCH(QString, locale);
        QFETCH(int, edited);
        QFETCH(QString, typed);
        QFETCH(QString, note);
        QLocale::setDefault(QLocale(locale));
        Fixture f;
        QLineEdit* box = f.box(Scale(edited));
        QVERIFY(test::typeInto(f.window->K, QStringLiteral("300")));
        QVERIFY(test::typeInto(box, typed));
        QStringList expected(4, QString());
        expected[edited] = typed;
        QCOMPARE(f.texts(), expected);
        QCOMPARE(box->toolTip(), note);
        QCOMPARE(box->accessibleDescription(), note);
        QVERIFY(!box->styleSheet().isEmpty());
        // Absolute zero itself is a temperature.
        QVERIFY(test::typeInto(f.window->K, QStringLiteral("0")));
        QCOMPARE(f.texts(), (QStringList{locale == u"de_DE" ? "-273,15" : "-273.15",
                                         locale == u"de_DE" ? "-459,67" : "-459.67", "0", "0"}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.box(Scale(i))->toolTip(), QString());
            QCOMPARE(f.box(Scale(i))->styleSheet(), QString());
        }
    }

    void changesByTheProgramDoNotConvert()
    {
        Fixture f;
        // Only a text the program sets; the user's paste or drop (QLineEdit::insert) converts.
        f.window->C->setText(QStringLiteral("100"));
        f.window->C->setText(f.window->C->text() + QStringLiteral("0"));
        QCOMPARE(f.texts(), (QStringList{"1000", "", "", ""}));
    }

    void clearEmptiesTheBoxesAndTypingFillsThemAgain()
    {
        Fixture f;
        QTest::keyClicks(f.window->K, QStringLiteral("300"));
        QTest::mouseClick(f.window->Command1, Qt::LeftButton);
        QCOMPARE(f.texts(), (QStringList{"", "", "", ""}));
        QTest::keyClicks(f.window->F, QStringLiteral("212"));
        QCOMPARE(f.texts(), (QStringList{"100", "212", "373.15", "671.67"}));
    }

    void tabOrderIsTheBoxesThenCloseThenClear()
    {
        Fixture f;
        QCOMPARE(f.window->focusWidget(), f.window->C);
        const QList<QWidget*> order{f.window->F,        f.window->K,        f.window->R,
                                    f.window->cmdClose, f.window->Command1, f.window->C};
        for (QWidget* next : order) {
            QTest::keyClick(f.window->focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.window->focusWidget(), next);
        }
    }

    void controlsAndCaptions()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Temperature"));
        QVERIFY(!(f.window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.window->Frame1->title(), QStringLiteral("Temperature"));
        QCOMPARE(f.window->C1->buddy(), f.window->C);
        QCOMPARE(f.window->R1->buddy(), nullptr);
        QCOMPARE(f.window->Label2->text(), QStringLiteral("F=C*9/5+32"));
        QCOMPARE(f.window->cmdClose->text(), QStringLiteral("Close"));
        QCOMPARE(f.window->Command1->text(), QStringLiteral("Clear"));
        // Every control lies inside the fixed window.
        for (QWidget* child : f.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(f.window->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }

    // Closed, it opens again empty, and nothing was written.
    void closesWithoutTrace_data()
    {
        QTest::addColumn<test::OpenedBy>("first");
        QTest::newRow("slot 13") << test::OpenedBy::SlotButton;
        QTest::newRow("toolbar") << test::OpenedBy::ToolbarKey;
    }
    void closesWithoutTrace()
    {
        QFETCH(test::OpenedBy, first);
        test::TestDataFile data;
        const QByteArray before = data.bytes();
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QPointer<frmTemperature> window =
            qobject_cast<frmTemperature*>(test::openToolBy(*main, Tool::Temperature, first));
        QVERIFY(window);
        QTest::keyClicks(window->C, QStringLiteral("20"));
        QCOMPARE(window->F->text(), QStringLiteral("68"));

        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(!window);
        window = qobject_cast<frmTemperature*>(test::openToolBy(*main, Tool::Temperature, first));
        QVERIFY(window);
        QCOMPARE(window->C->text(), QString());
        QCOMPARE(window->F->text(), QString());
        window->close();
        QCOMPARE(test::changedRecords(before, data.bytes()), QList<int>{});
    }
};

QTEST_MAIN(TestTemperature)
#include "tst_temperature.moc"
