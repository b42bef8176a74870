// No answer outlives its inputs, in every calculator window of the tool table: typed and computed
// with real keys, then one input changed to another number, to a text that is no number on the
// desktop, to a number too large for a double, or emptied. At once every result box shows what the
// window's rule gives for the inputs as they now stand, or nothing; a box that cannot become a
// number is marked as the converter sheet marks one, a number too large for the program as too
// large; and a later Calculate never reads an earlier answer as given. In English and German.

#include "app/MDIForm1.h"
#include "calculators/LoanMath.h"
#include "calculators/PercentageMath.h"
#include "calculators/PowerMath.h"
#include "calculators/SolutionRules.h"
#include "calculators/TemperatureMath.h"
#include "format/Format.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QTest>

using namespace crvn;

namespace
{

// One input of a window: the box, the number typed first and the other number it is changed to.
struct Input {
    const char* box;
    double first;
    double other;
};

// A window of the tool table that computes: what is typed into it, whether a Calculate (Enter,
// the default button) computes or every key does, and the boxes that show results.
struct Scenario {
    const char* name;
    Tool tool;
    QList<Input> inputs;
    bool calculates;
    QStringList results;
};

QString textOf(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText();
    return QString();
}

QWidget* boxNamed(QWidget& window, const QString& name)
{
    return window.findChild<QWidget*>(name);
}

QString element(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

const QList<Scenario>& scenarios()
{
    static const QList<Scenario> all = {
        {"temperature from C", Tool::Temperature, {{"C", 100, 37}}, false, {"F", "K", "R"}},
        {"temperature from F", Tool::Temperature, {{"F", 212, 98.6}}, false, {"C", "K", "R"}},
        {"temperature from K", Tool::Temperature, {{"K", 373.15, 310.15}}, false, {"C", "F", "R"}},
        {"temperature from R", Tool::Temperature, {{"R", 671.67, 558.27}}, false, {"C", "F", "K"}},
        {"dB-dBm from mW", Tool::DbDbm, {{"dB", 1000, 100}}, false, {"dBm"}},
        {"dB-dBm from dBm", Tool::DbDbm, {{"dBm", 30, 20}}, false, {"dB"}},
        {"percentage",
         Tool::Percentage,
         {{"w1(0)", 1, 3}, {"w1(1)", 1, 5}, {"w1(2)", 2, 0.5}},
         false,
         {"w", "c1(0)", "c1(1)", "c1(2)", "c1(3)"}},
        {"solution",
         Tool::Solution,
         {{"SC", 90, 80}, {"SW", 100, 50}, {"FC", 95, 97.5}},
         true,
         {"FW", "DW"}},
        {"loan", Tool::Loan, {{"P", 200000, 150000}, {"R", 3.5, 5}, {"Y", 30, 15}}, true, {"M"}},
    };
    return all;
}

// What the window's rule gives for the inputs as the window now holds them: the text of every
// result box, empty where there is no answer.
QMap<QString, QString> ruleGives(const Scenario& scenario, QWidget& window)
{
    QMap<QString, QString> expected;
    const auto text = [&window](const QString& name) { return textOf(boxNamed(window, name)); };
    switch (scenario.tool) {
    case Tool::Temperature: {
        const QString names[] = {"C", "F", "K", "R"};
        const QString edited = QLatin1String(scenario.inputs.first().box);
        int scale = 0;
        while (names[scale] != edited)
            ++scale;
        temperature::Texts texts;
        texts[scale] = text(edited);
        texts = temperature::convertFrom(temperature::Scale(scale), texts);
        for (int i = 0; i < 4; ++i)
            expected[names[i]] = texts[i];
        break;
    }
    case Tool::DbDbm:
        if (QLatin1String(scenario.inputs.first().box) == u"dB")
            expected[QStringLiteral("dBm")] = power::decibelTextFor(text(QStringLiteral("dB")));
        else
            expected[QStringLiteral("dB")] = power::linearTextFor(text(QStringLiteral("dBm")));
        break;
    case Tool::Percentage: {
        QStringList weights;
        for (int i = 0; i < percentage::kRowCount; ++i)
            weights << text(element("w1", i));
        const auto* choice = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        const percentage::Table table = percentage::recalculate(weights, choice->currentText());
        expected[QStringLiteral("w")] = table.total;
        for (int i = 0; i < percentage::kRowCount; ++i)
            expected[element("c1", i)] = table.shares[i];
        break;
    }
    case Tool::Solution: {
        solution::Boxes boxes;
        boxes[solution::Box::SC] = text(QStringLiteral("SC"));
        boxes[solution::Box::FC] = text(QStringLiteral("FC"));
        boxes[solution::Box::SW] = text(QStringLiteral("SW"));
        if (!solution::solveDilution(solution::ConcentrationOf::Solvent, boxes))
            boxes = {};
        expected[QStringLiteral("FW")] = boxes[solution::Box::FW];
        expected[QStringLiteral("DW")] = boxes[solution::Box::DW];
        break;
    }
    case Tool::Loan: {
        const auto amount = fmt::toNumber(text(QStringLiteral("P")));
        const auto rate = fmt::toNumber(text(QStringLiteral("R")));
        const auto years = fmt::toNumber(text(QStringLiteral("Y")));
        std::optional<double> payment;
        if (amount && rate && years)
            payment = loan::monthlyPayment(*amount, *rate, loan::termInMonths(*years, true));
        expected[QStringLiteral("M")] =
            payment ? fmt::formatNumber(*payment, QStringLiteral("currency")) : QString();
        break;
    }
    default:
        break;
    }
    return expected;
}

enum class Change {
    Number,
    NoNumber,
    TooLarge,
    Empty,
    Pasted, // another number, pasted over the old one with the box's context menu: no key release
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestStaleAnswers : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void noAnswerOutlivesItsInputs_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<int>("input");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "de_DE"}) {
            for (int s = 0; s < scenarios().size(); ++s) {
                const Scenario& scenario = scenarios()[s];
                for (int i = 0; i < scenario.inputs.size(); ++i) {
                    const char* box = scenario.inputs[i].box;
                    QTest::addRow("%s: %s, %s to another number", locale, scenario.name, box)
                        << s << i << Change::Number << QString::fromLatin1(locale);
                    QTest::addRow("%s: %s, %s to no number", locale, scenario.name, box)
                        << s << i << Change::NoNumber << QString::fromLatin1(locale);
                    QTest::addRow("%s: %s, %s too large", locale, scenario.name, box)
                        << s << i << Change::TooLarge << QString::fromLatin1(locale);
                    QTest::addRow("%s: %s, %s emptied", locale, scenario.name, box)
                        << s << i << Change::Empty << QString::fromLatin1(locale);
                    QTest::addRow("%s: %s, %s pasted", locale, scenario.name, box)
                        << s << i << Change::Pasted << QString::fromLatin1(locale);
                }
            }
        }
    }
    void noAnswerOutlivesItsInputs()
    {
        QFETCH(int, scenario);
        QFETCH(int, input);
        QFETCH(Change, change);
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const Scenario& row = scenarios()[scenario];
        const bool german = locale == u"de_DE";

        test::TestDataFile data;
        auto main = test::shownMainWindow(data);
        QVERIFY(main);
        QWidget* window = main->openTool(row.tool);
        QVERIFY(test::makeActive(window));

        const auto checkResults = [&](bool allEmpty) {
            const QMap<QString, QString> expected = ruleGives(row, *window);
            for (const QString& name : row.results) {
                QWidget* box = boxNamed(*window, name);
                QVERIFY2(box, qPrintable(name));
                const QString shown = textOf(box);
                QVERIFY2(shown == (allEmpty ? QString() : expected.value(name)),
                         qPrintable(name + QStringLiteral(": ") + shown));
                QVERIFY2(box->toolTip().isEmpty(), qPrintable(name));
            }
        };
        const auto compute = [&] {
            if (row.calculates)
                QVERIFY(test::realKeyClick(Qt::Key_Return));
        };

        // Typed and computed: every result shows what the rule gives.
        for (const Input& given : row.inputs)
            QVERIFY(test::typeInto(boxNamed(*window, QLatin1String(given.box)),
                                   fmt::generalForm(given.first)));
        compute();
        checkResults(false);
        if (QTest::currentTestFailed())
            return;
        for (const QString& name : row.results) {
            if (name != u"c1(3)")
                QVERIFY2(!textOf(boxNamed(*window, name)).isEmpty(), qPrintable(name));
        }

        // One input changed, with real keys: at once no result of the old inputs stands.
        QWidget* changed = boxNamed(*window, QLatin1String(row.inputs[input].box));
        QString typed;
        switch (change) {
        case Change::Number:
            typed = fmt::generalForm(row.inputs[input].other);
            break;
        case Change::NoNumber: // what a desktop of the other language would type
            typed = german ? QStringLiteral("12,345.6") : QStringLiteral("1,5");
            break;
        case Change::TooLarge: // a number, but none a double holds
            typed = QStringLiteral("1e400");
            break;
        case Change::Empty:
            break;
        case Change::Pasted:
            typed = fmt::generalForm(row.inputs[input].other);
            break;
        }
        if (change == Change::Pasted)
            QVERIFY(test::pasteInto(changed, typed));
        else
            QVERIFY(test::typeInto(changed, typed));
        QCOMPARE(textOf(changed), typed);
        checkResults(row.calculates);
        if (QTest::currentTestFailed())
            return;
        if (change == Change::NoNumber) {
            QCOMPARE(changed->toolTip(),
                     QStringLiteral("Not a number in this desktop's format: ") + typed);
            QCOMPARE(changed->accessibleDescription(), changed->toolTip());
            QVERIFY(!changed->styleSheet().isEmpty());
        } else if (change == Change::TooLarge) {
            QCOMPARE(changed->toolTip(), QStringLiteral("Too large a number: 1e400"));
            QCOMPARE(changed->accessibleDescription(), changed->toolTip());
            QVERIFY(!changed->styleSheet().isEmpty());
        } else {
            QCOMPARE(changed->toolTip(), QString());
            QCOMPARE(changed->styleSheet(), QString());
        }

        // Computed again: the answer of the inputs as they stand, never one of the old answers
        // read as given; none where an input is no number.
        compute();
        checkResults(false);
        if (QTest::currentTestFailed())
            return;
        if (row.tool == Tool::Percentage) {
            // The changed weight's own share, beside it; the total of the others stands.
            QCOMPARE(textOf(boxNamed(*window, element("c1", input))).isEmpty(),
                     change != Change::Number && change != Change::Pasted);
            QVERIFY(!textOf(boxNamed(*window, QStringLiteral("w"))).isEmpty());
        } else {
            for (const QString& name : row.results)
                QCOMPARE(textOf(boxNamed(*window, name)).isEmpty(),
                         change != Change::Number && change != Change::Pasted);
        }
    }
};

QTEST_MAIN(TestStaleAnswers)
#include "tst_staleanswers.moc"
