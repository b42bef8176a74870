// Numbers typed and shown on an English and a German desktop, through the real windows: grouped
// numbers read as grouped ("10.000" is ten thousand in German), plain ones ("2.5") as plain, and
// what a box shows reads back as what it shows.

#include "app/MDIForm1.h"
#include "calculators/Percentage1.h"
#include "calculators/frmLoan.h"
#include "calculators/frmNonlinearPower.h"
#include "calculators/frmTemperature.h"
#include "converter/GeneralConverter.h"
#include "format/Format.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "support/ToolWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <memory>

using namespace crvn;
using namespace crvn::test;

namespace
{

const QString nbsp = QString(QChar(0x00A0));

// Converter 6: metre, decimetre, centimetre and kilometre, whole numbers shown ("0" decimals).
// Factors are stored in the plain form, as in the shipped data.
void writeLength(TestDataFile& file)
{
    file.setConverterTitle(6, QStringLiteral("Length"), QStringLiteral("0"));
    file.setUnit(6, 0, u"1"_qs, u"metre"_qs, u"1"_qs);
    file.setUnit(6, 1, u"1"_qs, u"decimetre"_qs, u"10"_qs);
    file.setUnit(6, 2, u"1"_qs, u"centimetre"_qs, u"100"_qs);
    file.setUnit(6, 3, u"1"_qs, u"kilometre"_qs, u"0.001"_qs);
}

QStringList valueTexts(const GeneralConverter& sheet, int rows)
{
    QStringList texts;
    for (int r = 0; r < rows; ++r)
        texts << sheet.Conversn[r]->text();
    return texts;
}

// Whether a box is marked as holding a text that typing more cannot make a number.
void verifyMark(const QLineEdit* box, const QString& typed, bool marked)
{
    const QString note = marked ? u"Not a number in this desktop's format: "_qs + typed : QString();
    QCOMPARE(box->toolTip(), note);
    QCOMPARE(box->accessibleDescription(), note);
    QCOMPARE(!box->styleSheet().isEmpty(), marked);
}

} // namespace

class TestRegionalNumbers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // A value typed into one row; every row shows the value in whole numbers, grouped as the
    // locale groups.
    void converterReadsGroupedAndPlainValues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown"); // metre, decimetre, centimetre, kilometre
        QTest::newRow("de_DE 1234,5 m")
            << "de_DE" << 0 << "1234,5" << QStringList{"1234,5", "12.345", "123.450", "1"};
        QTest::newRow("de_DE 1.234,5 m")
            << "de_DE" << 0 << "1.234,5" << QStringList{"1.234,5", "12.345", "123.450", "1"};
        QTest::newRow("de_DE 10.000 dm")
            << "de_DE" << 1 << "10.000" << QStringList{"1.000", "10.000", "100.000", "1"};
        QTest::newRow("de_DE 12.345 dm, as shown")
            << "de_DE" << 1 << "12.345" << QStringList{"1.235", "12.345", "123.450", "1"};
        QTest::newRow("de_DE 2.5 km, plain")
            << "de_DE" << 3 << "2.5" << QStringList{"2.500", "25.000", "250.000", "2.5"};
        QTest::newRow("de_DE 0.001 km, plain")
            << "de_DE" << 3 << "0.001" << QStringList{"1", "10", "100", "0.001"};
        QTest::newRow("en_US 1234.5 m")
            << "en_US" << 0 << "1234.5" << QStringList{"1234.5", "12,345", "123,450", "1"};
        QTest::newRow("en_US 10,000 dm")
            << "en_US" << 1 << "10,000" << QStringList{"1,000", "10,000", "100,000", "1"};
        QTest::newRow("en_US 10.000 dm")
            << "en_US" << 1 << "10.000" << QStringList{"1", "10.000", "100", "0"};
        QTest::newRow("en_US 2.5 km")
            << "en_US" << 3 << "2.5" << QStringList{"2,500", "25,000", "250,000", "2.5"};
    }
    void converterReadsGroupedAndPlainValues()
    {
        QFETCH(QString, locale);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QLocale::setDefault(QLocale(locale));
        TestDataFile file;
        writeLength(file);
        auto main = shownMainWindow(file);
        QVERIFY(main);
        realClick(main->slotButton(6));
        GeneralConverter* sheet = main->converterSheet();
        QVERIFY(sheet);
        QVERIFY(typeInto(sheet->Conversn[row], typed));
        QCOMPARE(valueTexts(*sheet, 4), shown);
    }

    // Texts that are no number on a desktop, typed key by key over a number: no box shows a result
    // of an earlier key next to them, in the sheet, the temperature and the dB/dBm converters;
    // the typed box is marked when typing more cannot mend the text.
    void textThatIsNoNumberShowsNoResult_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("marked");
        struct Row {
            const char* locale;
            const char* typed;
            bool marked;
        };
        const Row rows[] = {
            {"en_US", "1,5", true},   {"en_US", "1 234", true},    {"en_US", "12.5x", true},
            {"en_US", "-", false},    {"en_US", "1e", false},      {"en_US", "1,", false},
            {"en_US", "+", false},    {"de_DE", "12,345.6", true}, {"de_DE", "1,5,", true},
            {"de_DE", "-", false},    {"de_DE", "1e-", false},     {"fr_FR", "12,345.6", true},
            {"fr_FR", "1,5.2", true}, {"fr_FR", "-", false},       {"de_CH", "1,5", true},
            {"de_CH", "1'23", true},  {"de_CH", "1'", false},      {"de_CH", "1e", false},
        };
        for (const Row& row : rows)
            QTest::addRow("%s \"%s\"", row.locale, row.typed)
                << QString::fromLatin1(row.locale) << QString::fromLatin1(row.typed) << row.marked;
    }
    void textThatIsNoNumberShowsNoResult()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, marked);
        QLocale::setDefault(QLocale(locale));
        TestDataFile file;
        writeLength(file);
        auto main = shownMainWindow(file);
        QVERIFY(main);

        realClick(main->slotButton(6));
        GeneralConverter* sheet = main->converterSheet();
        QVERIFY(sheet);
        QVERIFY(typeInto(sheet->Conversn[1], u"12345"_qs));
        QVERIFY(!sheet->Conversn[0]->text().isEmpty());
        QVERIFY(typeInto(sheet->Conversn[1], typed));
        QCOMPARE(valueTexts(*sheet, 4), QStringList({"", typed, "", ""}));
        verifyMark(sheet->Conversn[1], typed, marked);
        verifyMark(sheet->Conversn[0], QString(), false);

        auto* temperature = openActiveTool<frmTemperature>(*main, Tool::Temperature);
        QVERIFY(temperature);
        QVERIFY(typeInto(temperature->F, u"12345"_qs));
        QVERIFY(!temperature->C->text().isEmpty());
        QVERIFY(typeInto(temperature->F, typed));
        QCOMPARE(
            QStringList({temperature->C->text(), temperature->K->text(), temperature->R->text()}),
            QStringList(3, QString()));
        verifyMark(temperature->F, typed, marked);

        auto* power = openActiveTool<frmNonlinearPower>(*main, Tool::DbDbm);
        QVERIFY(power);
        for (const auto& [edited, result] :
             {std::pair(power->dBm, power->dB), std::pair(power->dB, power->dBm)}) {
            QVERIFY(typeInto(edited, u"12"_qs));
            QVERIFY(!result->text().isEmpty());
            QVERIFY(typeInto(edited, typed));
            QCOMPARE(result->text(), QString());
            verifyMark(edited, typed, marked);
        }
        // A number typed after it lifts the mark.
        QVERIFY(typeInto(power->dB, u"1"_qs));
        verifyMark(power->dB, QString(), false);
        QCOMPARE(power->dBm->text(), u"0"_qs);
    }

    // German: 1234,5 m shows as 12.345 dm; the Tab that moves on to the decimetre box does not
    // shrink the metres a thousandfold.
    void germanTabOntoGroupedBoxKeepsTheValue()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TestDataFile file;
        writeLength(file);
        auto main = shownMainWindow(file);
        QVERIFY(main);
        realClick(main->slotButton(6));
        GeneralConverter* sheet = main->converterSheet();
        QVERIFY(sheet);
        QVERIFY(typeInto(sheet->Conversn[0], u"1234,5"_qs));
        QCOMPARE(sheet->Conversn[1]->text(), u"12.345"_qs);
        QVERIFY(realKeyClick(Qt::Key_Tab));
        QCOMPARE(keyTarget(), sheet->Conversn[1]);
        QCOMPARE(sheet->Conversn[1]->text(), u"12.345"_qs);
        QCOMPARE(sheet->Conversn[2]->text(), u"123.450"_qs);
        // The metres hold 1234,5 as typed or as converted back from 12.345 dm, never 1.
        const auto metres = fmt::toNumber(sheet->Conversn[0]->text());
        QVERIFY2(metres && std::fabs(*metres - 1234.5) <= 0.5,
                 qPrintable(sheet->Conversn[0]->text()));
    }

    // The loan principal typed with grouping: the payment is that of 250000, and the boxes that
    // show money read back as the money they show.
    void loanReadsGroupedPrincipal_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("principalShown");
        QTest::addColumn<QString>("payment");
        QTest::newRow("de_DE") << "de_DE"
                               << "250.000" << u"250.000,00"_qs + nbsp + u"€"_qs
                               << u"22.212,20"_qs + nbsp + u"€"_qs;
        QTest::newRow("de_DE ungrouped")
            << "de_DE"
            << "250000" << u"250.000,00"_qs + nbsp + u"€"_qs << u"22.212,20"_qs + nbsp + u"€"_qs;
        QTest::newRow("en_US") << "en_US"
                               << "250,000"
                               << "$250,000.00"
                               << "$22,212.20";
    }
    void loanReadsGroupedPrincipal()
    {
        QFETCH(QString, locale);
        QFETCH(QString, principal);
        QFETCH(QString, principalShown);
        QFETCH(QString, payment);
        QLocale::setDefault(QLocale(locale));
        TestDataFile file;
        auto main = shownMainWindow(file);
        QVERIFY(main);
        auto* loan = openActiveTool<frmLoan>(*main, Tool::Loan);
        QVERIFY(loan);
        // 250000 at 12 % a year over one year: twelve payments of 22212.20.
        QVERIFY(typeInto(loan->P, principal));
        QVERIFY(typeInto(loan->R, u"12"_qs));
        QVERIFY(typeInto(loan->Y, u"1"_qs));
        QVERIFY(loan->OptionYear->isChecked());
        QCOMPARE(loan->P->text(), principalShown);
        QVERIFY(loan->M->text().isEmpty());
        realClick(loan->Command2);
        QCOMPARE(loan->M->text(), payment);
        // Both money texts read back; the payment, cleared, is found again from them.
        QCOMPARE(fmt::toNumber(loan->P->text()), std::optional(250000.0));
        QCOMPARE(fmt::toNumber(loan->M->text()), std::optional(22212.2));
        QVERIFY(typeInto(loan->M, QString()));
        realClick(loan->Command2);
        QCOMPARE(loan->M->text(), payment);
    }

    // Weights typed with grouping count as thousands.
    void percentageWeightsReadGrouped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("de_DE") << "de_DE" << QStringList{"1.000", "3.000"} << "4000"
                               << QStringList{"25,00%", "75,00%"};
        QTest::newRow("de_DE plain point")
            << "de_DE" << QStringList{"1.5", "0.5"} << "2" << QStringList{"75,00%", "25,00%"};
        QTest::newRow("en_US") << "en_US" << QStringList{"1,000", "3,000"} << "4000"
                               << QStringList{"25.00%", "75.00%"};
    }
    void percentageWeightsReadGrouped()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, weights);
        QFETCH(QString, total);
        QFETCH(QStringList, shares);
        QLocale::setDefault(QLocale(locale));
        TestDataFile file;
        auto main = shownMainWindow(file);
        QVERIFY(main);
        auto* window = openActiveTool<Percentage1>(*main, Tool::Percentage);
        QVERIFY(window);
        for (int i = 0; i < weights.size(); ++i)
            QVERIFY(typeInto(window->w1[i], weights[i]));
        QCOMPARE(window->w->text(), total);
        QCOMPARE((QStringList{window->c1[0]->text(), window->c1[1]->text()}), shares);
    }
};

QTEST_MAIN(TestRegionalNumbers)
#include "tst_regionalnumbers.moc"
