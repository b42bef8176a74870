/*
 * Drives the fmt number and date functions through Qt Test's data-driven slots: each X_data slot
 * builds a table of rows, usually one per locale and case, and the matching X slot fetches one row
 * and compares. Most groups check a form in both directions. They write a value with formatNumber,
 * generalForm or formatDate, then read the text back with toNumber, toWideNumber, toDateTime or
 * their relatives, so a change on either side shows up. The default QLocale is en_US from
 * initTestCase on. Slots that move it, or the C library's locale, compute their results first and
 * put the old setting back before any comparison can end the slot.
 */
#include "format/Format.h"

#include <QTest>

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace crvn;

namespace
{

// Blanks that locales put into numbers and money: no-break space and narrow no-break space.
const QString nbsp = QString(QChar(0x00A0));
const QString nnbsp = QString(QChar(0x202F));

// Swaps both no-break blanks for ordinary spaces so expected texts can be written with plain
// spaces. Only the compared copy is changed: groupingFollowsLocale still reads back the raw text,
// blanks and all.
QString moneyBlanksAsSpaces(QString text)
{
    return text.replace(nbsp, u" "_qs).replace(nnbsp, u" "_qs);
}

// A moment in local time. Hour, minute and second default to 0, so at(1965, 5, 26) is midnight,
// which is what toDateTime gives for a text that holds a date and no time.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The value toDateTime gives for a text with only a time: that time on fmt::zeroDate(), so "15:30"
// must compare equal to timeOnly(15, 30).
QDateTime timeOnly(int h, int min, int s = 0)
{
    return QDateTime(fmt::zeroDate(), QTime(h, min, s));
}

// Locales beyond the three main ones whose forms must read back too: other grouping rules (India,
// Spain), other minus signs and blanks (Sweden), native digits and direction marks (Egypt, Iran),
// other time separators (Denmark, Finland), AM/PM texts with points or in other scripts.
const char* const otherLocales[] = {"en_GB", "es_ES", "en_IN", "sv_SE", "pl_PL", "ar_EG",
                                    "fa_IR", "he_IL", "da_DK", "fi_FI", "nl_NL", "ko_KR",
                                    "ja_JP", "hu_HU", "fr_CH", "de_CH"};

// The locales in which every number the program writes must read back as shown.
const char* const readBackLocales[] = {"en_US", "de_DE", "fr_FR", "de_CH",
                                       "es_ES", "pt_BR", "ru_RU"};

} // namespace

// Qt Test runs the private slots in declaration order. A slot with a matching _data slot runs once
// per data row, and QFETCH picks that row's values by column name and type.
class TestFormat : public QObject
{
    Q_OBJECT

private slots:
    // Calls without a QLocale argument use the default locale, as generalFormFollowsDefaultLocale
    // shows, so this fixes en_US for notFiniteGivesEmptyText and for any later call that passes
    // none.
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_qs)); }

    // ---------------------------------------------------------------------------------------
    // The general form.

    void generalForm_data()
    {
        // The column names and types must match the QFETCH lines in generalForm, and each row must
        // push its values in this column order.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // One case written once with its en_US and de_DE texts; the loop below turns it into two
        // data rows.
        struct Row {
            const char* name;
            double value;
            const char* en;
            const char* de;
        };
        // At 15 digits, 99.99999999999997 rounds to 100.000000000000 and loses its trailing zeros,
        // giving "100"; 0.1 + 0.2 is 0.30000000000000004 and shows as "0.3". Fixed notation spans
        // 0.0001 to 999999999999999, while 999999999999999.9 rounds to 16 integer digits and takes
        // "1E+15". Near DBL_MAX, 15 digits give 1.79769313486232E+308, which lies past the largest
        // double, so those rows expect the 17 digits that read back; 1.797693134862315e308 still
        // fits in 15.
        const Row rows[] = {
            {"15 digits round up", 99.99999999999997, "100", "100"},
            {"15 digits round to 30", 29.999999999999996, "30", "30"},
            {"15 digits round down", 200.00000000000023, "200", "200"},
            {"all 15 digits kept", 0.501187233627272, "0.501187233627272", "0,501187233627272"},
            {"log of 2", 3.01029995663981, "3.01029995663981", "3,01029995663981"},
            {"float noise dropped", 0.1 + 0.2, "0.3", "0,3"},
            {"no grouping", 1234567.5, "1234567.5", "1234567,5"},
            {"negative", -42.25, "-42.25", "-42,25"},
            {"zero", 0.0, "0", "0"},
            {"negative zero", -0.0, "0", "0"},
            {"smallest fixed", 0.0001, "0.0001", "0,0001"},
            {"largest fixed", 999999999999999.0, "999999999999999", "999999999999999"},
            {"rounds into exponent form", 999999999999999.9, "1E+15", "1E+15"},
            {"1e15", 1e15, "1E+15", "1E+15"},
            {"large", 1.5e20, "1.5E+20", "1,5E+20"},
            {"small", 1e-5, "1E-05", "1E-05"},
            {"small negative", -2.5e-7, "-2.5E-07", "-2,5E-07"},
            {"just below 1e-4", 0.000099, "9.9E-05", "9,9E-05"},
            {"three-digit exponent", 1.25e300, "1.25E+300", "1,25E+300"},
            {"largest double: more digits, as 15 would pass it", DBL_MAX, "1.7976931348623157E+308",
             "1,7976931348623157E+308"},
            {"largest double, negative", -DBL_MAX, "-1.7976931348623157E+308",
             "-1,7976931348623157E+308"},
            {"just below: 15 would still pass it", 1.7976931348623155e308,
             "1.7976931348623155E+308", "1,7976931348623155E+308"},
            {"the largest that 15 digits hold", 1.797693134862315e308, "1.79769313486231E+308",
             "1,79769313486231E+308"},
            // Below the normal doubles the digits a double holds, correctly rounded: not the
            // 15 digits of the binary value.
            {"smallest denormal", 5e-324, "5E-324", "5E-324"},
            {"denormal nearest 1e-317", 1e-317, "1E-317", "1E-317"},
            {"denormal, negative", -1.5e-310, "-1.5E-310", "-1,5E-310"},
            {"largest denormal: more than 15 digits of its own", 2.2250738585072009e-308,
             "2.2250738585072E-308", "2,2250738585072E-308"},
            {"smallest normal", DBL_MIN, "2.2250738585072E-308", "2,2250738585072E-308"},
        };
        // Row names get the locale as a prefix, for example "en_US zero" and "de_DE zero", so each
        // case name appears once per locale and a failing row names its locale.
        for (const Row& r : rows) {
            QTest::addRow("en_US %s", r.name) << u"en_US"_qs << r.value << QString::fromUtf8(r.en);
            QTest::addRow("de_DE %s", r.name) << u"de_DE"_qs << r.value << QString::fromUtf8(r.de);
        }
    }
    void generalForm()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QLocale l(locale);
        QCOMPARE(fmt::generalForm(value, l), expected);
        // The empty pattern and unknown patterns give the same.
        QCOMPARE(fmt::formatNumber(value, QString(), l), expected);
        QCOMPARE(fmt::formatNumber(value, u"General Number"_qs, l), expected);
        // And the text reads back as the same value, to 15 digits (the largest doubles, which
        // take more, exactly).
        const auto back = fmt::toNumber(expected, l);
        // The round trip compares texts, not doubles: "0.3" from 0.1 + 0.2 reads back as 0.3, a
        // different double, yet must show as "0.3" again.
        QVERIFY(back.has_value());
        QCOMPARE(fmt::generalForm(*back, l), expected);
    }

    // Both German results are taken before en_US is put back and compared only after, because a
    // failing QCOMPARE returns from the slot and would otherwise leave de_DE as the default for
    // every later slot.
    void generalFormFollowsDefaultLocale()
    {
        QLocale::setDefault(QLocale(u"de_DE"_qs));
        const QString german = fmt::generalForm(0.5);
        const auto read = fmt::toNumber(u"2,5"_qs);
        QLocale::setDefault(QLocale(u"en_US"_qs));
        QCOMPARE(german, u"0,5"_qs);
        QCOMPARE(read, std::optional(2.5));
        QCOMPARE(fmt::generalForm(0.5), u"0.5"_qs);
    }

    // Infinity, minus infinity and NaN must give an empty text for every pattern kind tried:
    // general, grouped, scientific, percent, money and fixed. No locale is passed, so en_US from
    // initTestCase applies.
    void notFiniteGivesEmptyText()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const QString& pattern : {QString(), u"##,##0.00"_qs, u"0.00 E-00"_qs, u"Percent"_qs,
                                       u"currency"_qs, u"0.000"_qs}) {
            QVERIFY(fmt::formatNumber(inf, pattern).isEmpty());
            QVERIFY(fmt::formatNumber(-inf, pattern).isEmpty());
            QVERIFY(fmt::formatNumber(nan, pattern).isEmpty());
        }
    }

    // ---------------------------------------------------------------------------------------
    // Patterns.

    void formatNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The same pattern and value, with the text expected in each of the two locales.
        struct Row {
            const char* name;
            const char* pattern;
            double value;
            const char* en;
            const char* de;
        };
        // Grouped patterns round half away from zero: 2.5 gives "3" and -2.5 gives "-3". The
        // double 1.005 lies just below 1.005 in binary, yet "1.01" is expected, so the rounding
        // cannot act on the raw binary value alone. A value that rounds to zero loses its minus,
        // as -0.004 showing "0.00" checks, and 999999.999 carries into a new group,
        // "1,000,000.00".
        const Row rows[] = {
            // grouped
            {"grouped integer", "##,##0", 1234567.0, "1,234,567", "1.234.567"},
            {"grouped rounds", "##,##0", 1234.5, "1,235", "1.235"},
            {"grouped half away from zero", "##,##0", 2.5, "3", "3"},
            {"grouped negative half", "##,##0", -2.5, "-3", "-3"},
            {"grouped small", "##,##0", 999.0, "999", "999"},
            {"grouped zero", "##,##0.00", 0.0, "0.00", "0,00"},
            {"grouped leading zero", "##,##0.00", 0.5, "0.50", "0,50"},
            {"grouped two decimals", "##,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
            {"grouped decimal half", "##,##0.00", 1.005, "1.01", "1,01"},
            {"grouped carry", "##,##0.00", 999999.999, "1,000,000.00", "1.000.000,00"},
            {"grouped negative", "##,##0.0", -1234.56, "-1,234.6", "-1.234,6"},
            {"grouped no minus zero", "##,##0.00", -0.004, "0.00", "0,00"},
            {"grouped one decimal", "##,##0.0", 0.05, "0.1", "0,1"},
            {"grouped 14 decimals", "##,##0.00000000000000", 1.0 / 3.0, "0.33333333333333",
             "0,33333333333333"},
            {"grouped 15-digit noise", "##,##0.0000", 0.1 + 0.2, "0.3000", "0,3000"},
            {"grouped tiny", "##,##0.00", 1e-20, "0.00", "0,00"},
            {"grouped exponent range", "##,##0", 1.5e20, "150,000,000,000,000,000,000",
             "150.000.000.000.000.000.000"},
            // scientific
            {"sci 1234.5", "0.00 E-00", 1234.5, "1.23 E03", "1,23 E03"},
            {"sci small", "0.00 E-00", 0.00012345, "1.23 E-04", "1,23 E-04"},
            {"sci zero", "0.00 E-00", 0.0, "0.00 E00", "0,00 E00"},
            {"sci one", "0.0 E-00", 1.0, "1.0 E00", "1,0 E00"},
            {"sci carry", "0.0 E-00", 9.999, "1.0 E01", "1,0 E01"},
            {"sci half up", "0.0 E-00", 1.25, "1.3 E00", "1,3 E00"},
            {"sci negative", "0.000 E-00", -98765.4321, "-9.877 E04", "-9,877 E04"},
            {"sci big exponent", "0.00 E-00", 6.02214076e23, "6.02 E23", "6,02 E23"},
            {"sci three exponent digits", "0.00 E-00", 1e300, "1.00 E300", "1,00 E300"},
            {"sci negative three digits", "0.0 E-00", 2.5e-310, "2.5 E-310", "2,5 E-310"},
            {"sci denormal", "0.000 E-00", 1e-317, "1.000 E-317", "1,000 E-317"},
            {"sci denormal rounded", "0.0 E-00", 1.26e-320, "1.3 E-320", "1,3 E-320"},
            {"sci ten decimals", "0.0000000000 E-00", 1.0 / 3.0, "3.3333333333 E-01",
             "3,3333333333 E-01"},
            // percent
            {"percent no decimals", "##,##0%", 0.07, "7%", "7%"},
            {"percent two decimals", "##,##0.00%", 0.123456, "12.35%", "12,35%"},
            {"percent grouped", "##,##0.0%", 123.4567, "12,345.7%", "12.345,7%"},
            {"percent negative", "##,##0.0%", -0.0125, "-1.3%", "-1,3%"},
            {"percent exact digits", "##,##0.00000000000000%", 0.07, "7.00000000000000%",
             "7,00000000000000%"},
            {"percent zero", "##,##0%", 0.0, "0%", "0%"},
            {"Percent name", "Percent", 0.5, "50.00%", "50,00%"},
            {"Percent small", "Percent", 0.000045, "0.00%", "0,00%"},
            // fixed
            {"fixed three", "0.000", 3.14159, "3.142", "3,142"},
            {"fixed no grouping", "0.000", 1234567.0, "1234567.000", "1234567,000"},
            {"fixed negative", "0.000", -0.0005, "-0.001", "-0,001"},
            {"fixed no minus zero", "0.000", -0.0004, "0.000", "0,000"},
            // anything else
            {"unknown pattern", "#.##", 1234.5, "1234.5", "1234,5"},
            {"too many decimals", "##,##0.000000000000000", 1234.5, "1234.5", "1234,5"},
        };
        // Scientific rows keep one digit before the point and write the exponent after " E" with
        // at least two digits and a sign only when negative. For example, 1234.5 is 1.2345 × 10^3,
        // shown "1.23 E03", and 9.999 at one decimal rounds to 10.0 and renormalises to "1.0 E01".
        // Percent scales by 100 first, so 0.123456 becomes "12.35%", and "Percent" alone means two
        // decimals. A grouped pattern with 15 decimals is not recognised and falls to the general
        // form.
        for (const Row& r : rows) {
            QTest::addRow("en_US %s", r.name) << u"en_US"_qs << QString::fromUtf8(r.pattern)
                                              << r.value << QString::fromUtf8(r.en);
            QTest::addRow("de_DE %s", r.name) << u"de_DE"_qs << QString::fromUtf8(r.pattern)
                                              << r.value << QString::fromUtf8(r.de);
        }
    }
    void formatNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(fmt::formatNumber(value, pattern, QLocale(locale)), expected);
    }

    // In en_IN the last group holds three digits and the ones before it two, so 123456789 reads
    // "12,34,56,789". es_ES leaves four-digit numbers ungrouped but groups seven and eight digits.
    // sv_SE and de_CH use a blank and an apostrophe, compared after the blanks become spaces.
    void groupingFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected"); // no-break spaces shown as spaces
        QTest::newRow("India") << u"en_IN"_qs << 123456789.0 << u"12,34,56,789"_qs;
        QTest::newRow("India small") << u"en_IN"_qs << 1234.0 << u"1,234"_qs;
        QTest::newRow("Spain four digits") << u"es_ES"_qs << 1234.0 << u"1234"_qs;
        QTest::newRow("Spain eight digits") << u"es_ES"_qs << 12345678.0 << u"12.345.678"_qs;
        QTest::newRow("Spain seven digits") << u"es_ES"_qs << 1234567.0 << u"1.234.567"_qs;
        QTest::newRow("Sweden") << u"sv_SE"_qs << -1234567.0 << u"-1 234 567"_qs;
        QTest::newRow("Switzerland") << u"de_CH"_qs << 1234567.0 << u"1’234’567"_qs;
    }
    void groupingFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QLocale l(locale);
        const QString text = fmt::formatNumber(value, u"##,##0"_qs, l);
        QCOMPARE(moneyBlanksAsSpaces(text), expected);
        // The raw text, no-break blanks included, must read back as exactly the value formatted;
        // these are whole numbers, so no rounding is involved.
        QCOMPARE(fmt::toNumber(text, l), std::optional(value));
    }

    // 1e300 has 301 integer digits. In groups of three that makes 101 groups and 100 commas, and
    // ".00" adds 3 characters, so the text is 404 characters long.
    void hugeValuesFormatInFull()
    {
        const QLocale en(u"en_US"_qs);
        const QString text = fmt::formatNumber(1e300, u"##,##0.00"_qs, en);
        QVERIFY(text.startsWith(u"1,000,000,"_qs));
        QVERIFY(text.endsWith(u",000.00"_qs));
        QCOMPARE(text.size(), 301 + 100 + 3); // digits, separators, ".00"
        // DBL_MAX times 100 would overflow a double to infinity, which notFiniteGivesEmptyText
        // shows gives an empty text. A full grouped text is still expected here, led by the 15
        // significant digits 179769313486232.
        const QString largest = fmt::formatNumber(-DBL_MAX, u"##,##0.00000000000000%"_qs, en);
        QVERIFY(largest.startsWith(u"-17,976,931,348,623,2"_qs));
        QVERIFY(largest.endsWith(u".00000000000000%"_qs));
        // Money near the largest double, where rounding to 15 digits steps past it.
        const QString money = fmt::formatNumber(DBL_MAX, u"currency"_qs, en);
        QVERIFY2(money.startsWith(u"$179,769,313,486,232,000,"_qs), qPrintable(money));
        QVERIFY(money.endsWith(u",000.00"_qs));
        // With two decimals, the mantissa 1.7976931348623157 rounds to 1.80 and the exponent stays
        // 308.
        QCOMPARE(fmt::formatNumber(DBL_MAX, u"0.00 E-00"_qs, en), u"1.80 E308"_qs);
    }

    // The money form reads back in every locale, wherever it puts the symbol and however it
    // writes negatives.
    void currencyReadsBack_data()
    {
        // Seven locales times six values give 42 rows. The names use %g, so values appear as
        // printf writes them, 1234567.891 as "1.23457e+06".
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        const QStringList locales{u"en_US"_qs, u"de_DE"_qs, u"fr_FR"_qs, u"en_GB"_qs,
                                  u"de_CH"_qs, u"nl_NL"_qs, u"ja_JP"_qs};
        for (const QString& l : locales) {
            for (double v : {1234.56, -1234.56, 0.0, 0.5, 1234567.891, -0.07}) {
                QTest::addRow("%s %g", qPrintable(l), v) << l << v;
            }
        }
    }
    void currencyReadsBack()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        const QLocale l(locale);
        const QString text = fmt::formatNumber(value, u"currency"_qs, l);
        // The locale's own currency symbol must appear in the text, wherever the locale places it.
        QVERIFY2(text.contains(l.currencySymbol()), qPrintable(text));
        const auto back = fmt::toNumber(text, l);
        QVERIFY2(back.has_value(), qPrintable(text));
        // Two decimals, or the locale's own currency digits (none for the yen).
        const double cents = std::round(value * 100) / 100;
        // The yen shows whole units, so its reading may be off by up to half a unit: 1234.56 read
        // as 1235 differs by 0.44. The extra 0.0000001 absorbs the double error when the
        // difference is exactly 0.5.
        QVERIFY2(std::fabs(*back - cents) <= 0.5000001, qPrintable(text));
        // Every other locale in the list is expected to show two decimals, so the reading must
        // equal the rounded value exactly.
        if (locale != u"ja_JP"_qs)
            QCOMPARE(*back, cents);
        QVERIFY(fmt::isNumeric(text, l));
        // With blanks around, too.
        QCOMPARE(fmt::toNumber(u"  "_qs + text + u" "_qs, l), back);
    }

    void currencyForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected"); // no-break spaces shown as spaces
        // en_US puts the symbol first and drops the minus of a value that rounds to zero, so
        // -0.001 shows "$0.00". de_DE and fr_FR put the symbol after a blank, with the minus ahead
        // of the number.
        QTest::newRow("en_US") << u"en_US"_qs << 1234.56 << u"$1,234.56"_qs;
        QTest::newRow("en_US rounds half up") << u"en_US"_qs << 1.005 << u"$1.01"_qs;
        QTest::newRow("en_US no minus zero") << u"en_US"_qs << -0.001 << u"$0.00"_qs;
        QTest::newRow("de_DE") << u"de_DE"_qs << 1234.56 << u"1.234,56 €"_qs;
        QTest::newRow("de_DE negative") << u"de_DE"_qs << -1234.56 << u"-1.234,56 €"_qs;
        QTest::newRow("fr_FR") << u"fr_FR"_qs << 1234.56 << u"1 234,56 €"_qs;
    }
    void currencyForms()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(moneyBlanksAsSpaces(fmt::formatNumber(value, u"currency"_qs, QLocale(locale))),
                 expected);
    }

    // ---------------------------------------------------------------------------------------
    // Number conversion.

    void toNumber_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        // Tabs and newlines in the text are shown as backslash-t and backslash-n in the row name
        // so each name prints on one line. expected defaults to 0 for rows that must fail, where
        // it is never compared.
        auto row = [](const char* locale, const QString& text, bool ok, double expected = 0) {
            QTest::addRow(
                "%s \"%s\"", locale,
                qPrintable(QString(text).replace(u'\t', u"\\t"_qs).replace(u'\n', u"\\n"_qs)))
                << QString::fromLatin1(locale) << text << ok << expected;
        };
        // Each plain-form case runs in all three locales, including German and French desktops
        // where "," is the decimal separator. The plain form takes a leading sign or point, blanks
        // around, and an exponent with or without a blank before "E", as the scientific patterns
        // write it. "1e-400" underflows to 0 and reads, while "1e309" overflows and fails.
        for (const char* l : {"en_US", "de_DE", "fr_FR"}) {
            // The plain form reads alike everywhere, where the locale's form does not take the
            // text (a "." that groups takes only a well-formed grouping).
            row(l, u"0.001"_qs, true, 0.001);
            row(l, u"1.2345"_qs, true, 1.2345);
            row(l, u"42"_qs, true, 42);
            row(l, u"  -3.5  "_qs, true, -3.5);
            row(l, u"+5"_qs, true, 5);
            row(l, u".5"_qs, true, 0.5);
            row(l, u"5."_qs, true, 5);
            row(l, u"-.5"_qs, true, -0.5);
            row(l, u"1e5"_qs, true, 1e5);
            row(l, u"1E-3"_qs, true, 1e-3);
            row(l, u"2.5e+3"_qs, true, 2500);
            row(l, u"1e-400"_qs, true, 0);
            row(l, u"1.7976931348623157E308"_qs, true, DBL_MAX);
            row(l, u"1.5 E03"_qs, true, 1500);
            row(l, u"1.5 E-03"_qs, true, 0.0015);
            row(l, u"1.5 E"_qs, false);
            row(l, u"1.5 X03"_qs, false);
            row(l, u"1.5 3"_qs, false);
            row(l, u"\t7\n"_qs, true, 7);
            // Failures.
            row(l, QString(), false);
            row(l, u"   "_qs, false);
            row(l, u"-"_qs, false);
            row(l, u"+"_qs, false);
            row(l, u"."_qs, false);
            row(l, u"-."_qs, false);
            row(l, u"e5"_qs, false);
            row(l, u"1e"_qs, false);
            row(l, u"1e+"_qs, false);
            row(l, u"+-5"_qs, false);
            row(l, u"--5"_qs, false);
            row(l, u"NaN"_qs, false);
            row(l, u"nan"_qs, false);
            row(l, u"Inf"_qs, false);
            row(l, u"-inf"_qs, false);
            row(l, u"infinity"_qs, false);
            row(l, u"1e309"_qs, false);
            row(l, u"-1e309"_qs, false);
            row(l, u"12abc"_qs, false);
            row(l, u"abc"_qs, false);
            row(l, u"1 2"_qs, false);
            row(l, u"0x10"_qs, false);
            row(l, u"5%"_qs, false);
            row(l, u"(5)"_qs, false);
            row(l, u"1.2.3"_qs, false);
        }
        // The locale's own form, grouped, before the plain form: a German "1.234" is 1234.
        row("en_US", u"1.234"_qs, true, 1.234);
        row("de_DE", u"1.234"_qs, true, 1234);
        // fr_FR groups with blanks, so a "." there can only be the plain form's decimal point.
        row("fr_FR", u"1.234"_qs, true, 1.234);
        row("en_US", u"1,000"_qs, true, 1000);
        row("en_US", u"1,234,567.891"_qs, true, 1234567.891);
        row("en_US", u"-1,234.5"_qs, true, -1234.5);
        // In en_US a group after "," needs three digits, so "2,5" fails, and "1.234,5" fails with
        // a comma after the decimal point. In de_DE "1,000" is 1, since the comma is its decimal
        // separator, and the English-style "1,234.5" fails.
        row("en_US", u"2,5"_qs, false);
        row("en_US", u"1.234,5"_qs, false);
        row("de_DE", u"2,5"_qs, true, 2.5);
        row("de_DE", u"1,000"_qs, true, 1);
        row("de_DE", u"-0,75"_qs, true, -0.75);
        row("de_DE", u"1.234,5"_qs, true, 1234.5);
        row("de_DE", u"1.234.567"_qs, true, 1234567);
        row("de_DE", u"1,5E+20"_qs, true, 1.5e20);
        row("de_DE", u"-1,23 E-04"_qs, true, -1.23e-4);
        row("de_DE", u"1,234.5"_qs, false);
        row("fr_FR", u"2,5"_qs, true, 2.5);
        row("fr_FR", u"1 234,5"_qs, true, 1234.5);
        row("fr_FR", u"1"_qs + nnbsp + u"234,5"_qs, true, 1234.5);
        row("fr_FR", u"1"_qs + nbsp + u"234,5"_qs, true, 1234.5);
        // The money form.
        row("en_US", u"$1,234.56"_qs, true, 1234.56);
        row("en_US", u"($1,234.56)"_qs, true, -1234.56);
        row("en_US", u"-$5"_qs, true, -5);
        row("en_US", u"$"_qs, false);
        row("en_US", u"$$5"_qs, false);
        row("en_US", u"1$5"_qs, false);
        row("en_US", u"5 €"_qs, false);
        row("de_DE", u"1.234,56 €"_qs, true, 1234.56);
        row("de_DE", u"-1.234,56 €"_qs, true, -1234.56);
        // A no-break space between amount and symbol, as de_DE writes it, reads the same as a
        // typed blank.
        row("de_DE", u"1.234,56"_qs + nbsp + u"€"_qs, true, 1234.56);
        row("de_DE", u"€"_qs, false);
        row("de_DE", u"$5"_qs, false);
        row("fr_FR", u"-1 234,56 €"_qs, true, -1234.56);
    }
    // Also runs for groupedBeforePlain's rows, whose columns match; QFETCH reads whichever slot's
    // data row is current.
    void toNumber()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        const QLocale l(locale);
        const auto value = fmt::toNumber(text, l);
        QCOMPARE(value.has_value(), ok);
        // isNumeric must agree with toNumber on every row, so neither can accept a text the other
        // rejects.
        QCOMPARE(fmt::isNumeric(text, l), ok);
        if (ok)
            QCOMPARE(*value, expected);
    }

    // A number past the largest double is told apart from a text that is no number, and one
    // below the normal doubles is read with the digits given.
    void tooLargeAndWideNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<bool>("read");    // toWideNumber reads it
        QTest::addColumn<QString>("wide"); // the long double it reads as, in the plain form
        // wide defaults to empty for rows that toWideNumber must not read; the slot returns before
        // using it.
        const auto row = [](const char* locale, const char* text, bool tooLarge, bool read,
                            const char* wide = "") {
            QTest::addRow("%s \"%s\"", locale, text)
                << QString::fromLatin1(locale) << QString::fromUtf8(text) << tooLarge << read
                << QString::fromLatin1(wide);
        };
        // "1e-400" lies below even the smallest subnormal double, yet it reads. It is compared
        // with the long double nearest it, which is 0 where long double has the double's range.
        // "1e-99999" reads as 0 everywhere. Past the largest double nothing reads, and
        // isTooLargeNumber reports it.
        for (const char* l : {"en_US", "de_DE"}) {
            row(l, "1e400", true, false);
            row(l, "-1e309", true, false);
            row(l, "1.8e308", true, false);
            row(l, "1e99999999999", true, false);
            row(l, "1.7976931348623157e308", false, true, "1.7976931348623157e+308");
            row(l, "1e-320", false, true, "1e-320");
            row(l, "-2.5e-315", false, true, "-2.5e-315");
            row(l, "1e-400", false, true, "1e-400");
            row(l, "1e-99999", false, true, "0");
            row(l, "abc", false, false);
            row(l, "1e", false, false);
            row(l, "inf", false, false);
            row(l, "", false, false);
        }
        row("en_US", "1.5 E400", true, false);
        row("de_DE", "1,5e999", true, false);
        row("de_DE", "1,5 E-320", false, true, "1.5e-320");
        row("en_US", "$1e400", true, false);     // the money form of one
        row("en_US", "1,000e400", false, false); // no grouping with an exponent
    }
    void tooLargeAndWideNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, tooLarge);
        QFETCH(bool, read);
        QFETCH(QString, wide);
        const QLocale l(locale);
        // Every row with tooLarge true has read false, so a too-large text is never a read number,
        // and toNumber must agree with toWideNumber on whether the text reads.
        QCOMPARE(fmt::isTooLargeNumber(text, l), tooLarge);
        const auto value = fmt::toWideNumber(text, l);
        QCOMPARE(value.has_value(), read);
        QCOMPARE(fmt::toNumber(text, l).has_value(), read);
        if (!read)
            return;
        // A normal double is read as exactly that double; below them, the long double nearest
        // the digits.
        const std::string digits = wide.toStdString();
        const char* end = digits.data() + digits.size();
        double narrow = 0;
        long double expected = 0;
        // narrow starts at 0, and from_chars leaves it untouched when it reports the text out of
        // range. So a result below the double range lands on 0 or on a subnormal, and both take
        // the long double path below.
        std::from_chars(digits.data(), end, narrow);
        // "1.7976931348623157e+308" parses to DBL_MAX, a normal double, so the wide reading must
        // be exactly DBL_MAX. "1e-320" gives a subnormal or 0, so it is compared with the long
        // double nearest 1e-320 instead.
        if (narrow != 0 && std::fabs(narrow) >= DBL_MIN)
            expected = narrow;
        else
            std::from_chars(digits.data(), end, expected);
        // QVERIFY with == demands the exact value, not one merely near it.
        QVERIFY(*value == expected);
        // toNumber gives the double nearest to it.
        QVERIFY(*fmt::toNumber(text, l) == double(expected));
    }

    // Every pattern's output reads back (percent aside), in the locale it was made in.
    void formattedNumbersReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        // The three main locales plus the 16 in otherLocales, 19 in all; with 8 patterns and 7
        // values that makes 1064 rows.
        std::vector<const char*> locales{"en_US", "de_DE", "fr_FR"};
        locales.insert(locales.end(), std::begin(otherLocales), std::end(otherLocales));
        for (const char* l : locales) {
            for (const char* p : {"", "##,##0", "##,##0.00", "##,##0.0000000", "0.00 E-00",
                                  "0.0000000000 E-00", "0.000", "currency"}) {
                for (double v : {0.0, 1.5, -2.25, 1234567.125, 0.000123, -9.87e-12, 4.2e17}) {
                    QTest::addRow("%s '%s' %g", l, p, v)
                        << QString::fromLatin1(l) << QString::fromLatin1(p) << v;
                }
            }
        }
    }
    void formattedNumbersReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(double, value);
        const QLocale l(locale);
        const QString text = fmt::formatNumber(value, pattern, l);
        // Only texts are compared afterwards, since the reading is the rounded value: 1234567.125
        // under "##,##0" reads back as 1234567, which must again show "1,234,567".
        const auto back = fmt::toNumber(text, l);
        QVERIFY2(back.has_value(), qPrintable(text));
        // What was read shows the same again.
        QCOMPARE(fmt::formatNumber(*back, pattern, l), text);
    }

    // Every text that the program writes reads back as the number it shows, in the locales whose
    // separators differ most: "." or "," grouping, no-break and narrow no-break spaces (fr_FR,
    // ru_RU), an apostrophe (de_CH), and no grouping of four-digit numbers (es_ES). Each row is
    // one pattern in one locale, over a spread of values.
    void writtenNumbersReadBackAsShown_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        // Per locale: the general form, currency, "0.000", grouped patterns with 0 to 14 decimals,
        // and scientific ones with 1 to 10. That is 28 patterns, each run over the whole value
        // list of the slot.
        QStringList patterns{QString(), u"currency"_qs, u"0.000"_qs};
        for (int decimals = 0; decimals <= 14; ++decimals) {
            const QString zeros(decimals, u'0');
            patterns << (decimals == 0 ? u"##,##0"_qs : u"##,##0."_qs + zeros);
            if (decimals >= 1 && decimals <= 10)
                patterns << u"0."_qs + zeros + u" E-00"_qs;
        }
        for (const char* l : readBackLocales) {
            for (const QString& p : patterns)
                QTest::addRow("%s '%s'", l, qPrintable(p)) << QString::fromLatin1(l) << p;
        }
    }
    void writtenNumbersReadBackAsShown()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        const QLocale l(locale);
        const double values[] = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 0.5,
                                 -0.5,
                                 0.001,
                                 0.0005,
                                 0.00049999,
                                 2.5,
                                 12.5,
                                 999.4999,
                                 999.5,
                                 999.9995,
                                 1000.0,
                                 1234.0,
                                 1234.5,
                                 -1234.5678,
                                 9999.5,
                                 12345.678,
                                 -123456.789,
                                 999999.5,
                                 1234567.891,
                                 1e6,
                                 0.1 + 0.2,
                                 2.0 / 3,
                                 -1.0 / 7,
                                 1.005,
                                 0.045,
                                 0.000123456789,
                                 1.23456789012345e-7,
                                 -9.87e-12,
                                 99.99999999999997,
                                 123456789012345.6,
                                 999999999999999.0,
                                 1e15,
                                 4.2e17,
                                 -9.87654321e20,
                                 1e100,
                                 1.7e308,
                                 1.25e-300,
                                 1.5e-310};
        // Decimals follow from the pattern's length: "##,##0." is 7 characters, so "##,##0.00" (9)
        // has 2. The general form gets -1 and keeps only the relative part of the tolerance.
        const int fixedDecimals = pattern.startsWith(u"##,##0."_qs) ? int(pattern.size()) - 7
                                  : pattern == u"0.000"_qs          ? 3
                                  : pattern == u"currency"_qs       ? 2
                                  : pattern == u"##,##0"_qs         ? 0
                                                                    : -1;
        const bool scientific = pattern.endsWith(u" E-00"_qs);
        // "0." and " E-00" also add up to 7 characters, so "0.000 E-00" (10) has 3 decimals.
        const int scientificDecimals = scientific ? int(pattern.size()) - 7 : -1;
        for (const double value : values) {
            const QString text = fmt::formatNumber(value, pattern, l);
            const QString where = text + u" from "_qs + QString::number(value, 'g', 17);
            const auto back = fmt::toNumber(text, l);
            QVERIFY2(back.has_value(), qPrintable(where));
            // What was read shows as the same text again...
            QCOMPARE(fmt::formatNumber(*back, pattern, l), text);
            // ...and is the value rounded as shown, not a thousand times off.
            const double magnitude = std::fabs(value);
            // The tolerance sums several parts: a relative part for the 15 digits kept, half a
            // unit of the last decimal for fixed patterns, magnitude times 10 to the minus
            // decimals for scientific ones, and a floor for subnormals. For example, -1234.5678
            // under "##,##0.00" allows about 0.005, and the text "-1,234.57" reads back 0.0022
            // away.
            double tolerance = magnitude * 1e-14;
            if (fixedDecimals >= 0)
                tolerance += 0.5 * std::pow(10.0, -fixedDecimals) * 1.000001;
            if (scientific)
                tolerance += magnitude * std::pow(10.0, -scientificDecimals);
            if (magnitude < 1e-300)
                tolerance += 1e-320; // subnormals hold fewer digits
            QVERIFY2(std::fabs(*back - value) <= tolerance,
                     qPrintable(where + u" read as "_qs + QString::number(*back, 'g', 17)));
        }
    }

    // The locale's form comes first, but only with a well-formed grouping; then the plain form.
    // A user types blanks and apostrophes where the locale writes no-break spaces and "’".
    void groupedBeforePlain_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        auto row = [](const char* locale, const QString& text, bool ok, double expected = 0) {
            QTest::addRow("%s \"%s\"", locale, qPrintable(text))
                << QString::fromLatin1(locale) << text << ok << expected;
        };
        // German grouping reads as ten thousand, not as ten.
        row("de_DE", u"10.000"_qs, true, 10000);
        row("de_DE", u"1.234,5"_qs, true, 1234.5);
        row("de_DE", u"250.000"_qs, true, 250000);
        row("de_DE", u"1.000"_qs, true, 1000);
        row("de_DE", u"-1.000.000,25"_qs, true, -1000000.25);
        row("de_DE", u"1234,5"_qs, true, 1234.5);
        // Not well-formed groupings fall to the plain form.
        row("de_DE", u"0.001"_qs, true, 0.001);
        row("de_DE", u"2.5"_qs, true, 2.5);
        row("de_DE", u"12.34"_qs, true, 12.34);
        row("de_DE", u"1.2345"_qs, true, 1.2345);
        row("de_DE", u"1234.5"_qs, true, 1234.5);
        // A leading group of 0 is not a well-formed grouping, so "0.500" reads plainly as 0.5 and
        // "01.000" as 1.
        row("de_DE", u"0.500"_qs, true, 0.5);
        row("de_DE", u"-0.125"_qs, true, -0.125);
        row("de_DE", u"01.000"_qs, true, 1);
        // An exponent rules grouping out, so "1.234E3" reads plainly as 1234, while "1.000,5E3",
        // grouped with a comma decimal, reads in neither form.
        row("de_DE", u"1.234E3"_qs, true, 1234);
        row("de_DE", u"1.23.456"_qs, false);
        row("de_DE", u"1.000,5E3"_qs, false);
        row("de_DE", u"1.000,5.5"_qs, false);
        // The same texts in English: "." is the decimal point.
        row("en_US", u"10.000"_qs, true, 10);
        row("en_US", u"250.000"_qs, true, 250);
        row("en_US", u"1.000"_qs, true, 1);
        row("en_US", u"0.001"_qs, true, 0.001);
        row("en_US", u"2.5"_qs, true, 2.5);
        row("en_US", u"10,000"_qs, true, 10000);
        row("en_US", u"250,000.5"_qs, true, 250000.5);
        // en_US needs three digits after each comma, so "0,001" with its leading group of 0 and
        // "12,34" with a group of two both fail.
        row("en_US", u"1.234,5"_qs, false);
        row("en_US", u"0,001"_qs, false);
        row("en_US", u"12,34"_qs, false);
        // Blanks: written no-break spaces and typed ordinary ones.
        row("fr_FR", u"1"_qs + nnbsp + u"234,5"_qs, true, 1234.5);
        row("fr_FR", u"1 234 567,5"_qs, true, 1234567.5);
        // "1 23,5" has a group of two after the blank and reads in neither form.
        row("fr_FR", u"1 23,5"_qs, false);
        row("ru_RU", u"1"_qs + nbsp + u"234,5"_qs, true, 1234.5);
        row("ru_RU", u"-1 234"_qs, true, -1234);
        row("ru_RU", u"0.001"_qs, true, 0.001);
        // Apostrophes: the written "’" and the typed "'".
        row("de_CH", u"1’234.5"_qs, true, 1234.5);
        row("de_CH", u"1'234'567.5"_qs, true, 1234567.5);
        row("de_CH", u"0.001"_qs, true, 0.001);
        row("de_CH", u"1'23.5"_qs, false);
        // Four-digit numbers are written ungrouped in Spain, but typed grouped they read too.
        row("es_ES", u"1234,5"_qs, true, 1234.5);
        row("es_ES", u"12.345"_qs, true, 12345);
        row("es_ES", u"1.234"_qs, true, 1234);
        row("es_ES", u"2.5"_qs, true, 2.5);
        row("pt_BR", u"250.000"_qs, true, 250000);
        // The money form applies too: pt_BR puts its symbol before an amount grouped with ".".
        row("pt_BR", u"R$ 250.000,00"_qs, true, 250000);
    }
    // Reuses toNumber's body, so every row here also checks that isNumeric agrees.
    void groupedBeforePlain() { toNumber(); }

    // Stored factors read the plain form first, alike on every desktop; the locale's form after.
    void storedNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        auto row = [](const char* locale, const QString& text, bool ok, double expected = 0) {
            QTest::addRow("%s \"%s\"", locale, qPrintable(text))
                << QString::fromLatin1(locale) << text << ok << expected;
        };
        for (const char* l : readBackLocales) {
            row(l, u"0.001"_qs, true, 0.001);
            row(l, u"2.5"_qs, true, 2.5);
            // Unlike toNumber, this reads "1.234" as 1.234 in de_DE as well, because the plain
            // form is tried first.
            row(l, u"1.234"_qs, true, 1.234);
            row(l, u"1000"_qs, true, 1000);
            row(l, u"3.2808398950131"_qs, true, 3.2808398950131);
            row(l, u"1e-9"_qs, true, 1e-9);
            row(l, u"-1.5E+20"_qs, true, -1.5e20);
            row(l, u"abc"_qs, false);
            row(l, QString(), false);
        }
        row("de_DE", u"1,5"_qs, true, 1.5);
        // "1.234,5" fails the plain form at the comma and then reads grouped as 1234.5; en_US
        // "1,000" likewise reaches the grouped reading.
        row("de_DE", u"1.234,5"_qs, true, 1234.5);
        row("en_US", u"1,000"_qs, true, 1000);
        row("fr_FR", u"2,5"_qs, true, 2.5);
    }
    void storedNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        const auto value = fmt::toStoredNumber(text, QLocale(locale));
        QCOMPARE(value.has_value(), ok);
        if (ok)
            QCOMPARE(*value, expected);
    }

    // Shown flags are "0" and "1" in every locale.
    void shownFlagsInEveryLocale()
    {
        for (const char* l : readBackLocales) {
            const QLocale locale(QString::fromLatin1(l));
            QCOMPARE(fmt::toInteger(u"0"_qs, locale), std::optional(0));
            QCOMPARE(fmt::toInteger(u"1"_qs, locale), std::optional(1));
            QCOMPARE(fmt::toInteger(u" 1 "_qs, locale), std::optional(1));
        }
    }

    void toInteger_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << u"en_US"_qs << u"1"_qs << true << 1;
        QTest::newRow("blanks") << u"en_US"_qs << u" 0 "_qs << true << 0;
        QTest::newRow("negative") << u"en_US"_qs << u"-1"_qs << true << -1;
        // The text is read as a number and rounded half away from zero: "2.4" gives 2, "2.5" gives
        // 3 and "-2.5" gives -3. German "2,5" also gives 3, and "1.6", read plainly, gives 2.
        QTest::newRow("rounds down") << u"en_US"_qs << u"2.4"_qs << true << 2;
        QTest::newRow("half away from zero") << u"en_US"_qs << u"2.5"_qs << true << 3;
        QTest::newRow("negative half") << u"en_US"_qs << u"-2.5"_qs << true << -3;
        QTest::newRow("grouped") << u"en_US"_qs << u"1,000"_qs << true << 1000;
        QTest::newRow("German comma") << u"de_DE"_qs << u"2,5"_qs << true << 3;
        QTest::newRow("German plain point") << u"de_DE"_qs << u"1.6"_qs << true << 2;
        QTest::newRow("money") << u"en_US"_qs << u"$12.49"_qs << true << 12;
        QTest::newRow("largest") << u"en_US"_qs << u"2147483647"_qs << true << INT_MAX;
        QTest::newRow("smallest") << u"en_US"_qs << u"-2147483648"_qs << true << INT_MIN;
        // The range is checked after rounding: 2147483647.4 rounds to INT_MAX and passes, while
        // 2147483647.5 rounds to 2147483648 and gives no value.
        QTest::newRow("rounds to largest") << u"en_US"_qs << u"2147483647.4"_qs << true << INT_MAX;
        QTest::newRow("rounds past largest") << u"en_US"_qs << u"2147483647.5"_qs << false << 0;
        QTest::newRow("too large") << u"en_US"_qs << u"1e10"_qs << false << 0;
        QTest::newRow("too small") << u"en_US"_qs << u"-2147483649"_qs << false << 0;
        QTest::newRow("empty") << u"en_US"_qs << QString() << false << 0;
        QTest::newRow("text") << u"en_US"_qs << u"yes"_qs << false << 0;
    }
    void toInteger()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, expected);
        const auto value = fmt::toInteger(text, QLocale(locale));
        QCOMPARE(value.has_value(), ok);
        if (ok)
            QCOMPARE(*value, expected);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // The longest plain number at the start, after blanks, is taken, and 0 when there is none.
        // "," is never a separator here, so "1,5" gives 1.
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("blanks") << u"   "_qs << 0.0;
        QTest::newRow("letters") << u"abc"_qs << 0.0;
        QTest::newRow("number then letters") << u"12abc"_qs << 12.0;
        QTest::newRow("everything") << u" -3.5e2x"_qs << -350.0;
        QTest::newRow("comma stops") << u"1,5"_qs << 1.0;
        QTest::newRow("plain") << u"0.25"_qs << 0.25;
        QTest::newRow("tab before") << u"\t 7 ml"_qs << 7.0;
        QTest::newRow("plus") << u"+4"_qs << 4.0;
        QTest::newRow("point first") << u".5%"_qs << 0.5;
        QTest::newRow("trailing point") << u"5.x"_qs << 5.0;
        QTest::newRow("second point stops") << u"1.2.3"_qs << 1.2;
        // A sign or point with no digit gives 0, while a dangling exponent is dropped and the
        // digits before it kept, so "2e" and "2e-x" give 2.
        QTest::newRow("lone sign") << u"-x"_qs << 0.0;
        QTest::newRow("lone point") << u".e5"_qs << 0.0;
        QTest::newRow("exponent without digits") << u"2e"_qs << 2.0;
        QTest::newRow("exponent sign without digits") << u"2e-x"_qs << 2.0;
        QTest::newRow("capital exponent") << u"1E3"_qs << 1000.0;
        QTest::newRow("blank inside stops") << u"1 2"_qs << 1.0;
        QTest::newRow("sign then blank") << u"- 2"_qs << 0.0;
        // Overflow gives 0, not infinity, and thirty digits read as the nearest double,
        // 1.2345678901234568e29.
        QTest::newRow("overflow gives 0") << u"1e999"_qs << 0.0;
        QTest::newRow("underflow gives 0") << u"1e-999"_qs << 0.0;
        QTest::newRow("long digits")
            << u"123456789012345678901234567890"_qs << 1.2345678901234568e29;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(fmt::leadingNumber(text), expected);
    }

    // What a value box's text is on its way to, per desktop: a number, a text the next keys may
    // make one, or one that typing more cannot mend.
    void readNumberText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<fmt::NumberText>("expected");
        using enum fmt::NumberText;
        // The typographic apostrophe that de_CH writes between groups; the rows check it beside
        // the typed "'".
        const QString apostrophe = QString(QChar(0x2019));
        struct Row {
            const char* locale;
            QString text;
            fmt::NumberText expected;
        };
        // en_US "1," and "1,234," could still grow into groupings, so they are on their way, while
        // "1,23," has closed a group of two and no typing mends it. de_DE "1.000." is on its way
        // to a longer grouping, and "12,345." puts a point after the decimal comma.
        const Row rows[] = {
            // A trailing separator that the reading takes ("1." and "1," where they are the
            // decimal separator) is a number already.
            {"en_US", u""_qs, OnItsWay},
            {"en_US", u"  "_qs, OnItsWay},
            {"en_US", u"-"_qs, OnItsWay},
            {"en_US", u"+"_qs, OnItsWay},
            {"en_US", u"1e"_qs, OnItsWay},
            {"en_US", u"1e-"_qs, OnItsWay},
            {"en_US", u"1,"_qs, OnItsWay},
            {"en_US", u"1."_qs, Number},
            {"en_US", u"1,234,"_qs, OnItsWay},
            {"en_US", u"1,234"_qs, Number},
            {"en_US", u"12,345.6"_qs, Number},
            {"en_US", u"1,5"_qs, NotANumber},
            {"en_US", u"1 234"_qs, NotANumber},
            {"en_US", u"1,23,"_qs, NotANumber},
            {"en_US", u"abc"_qs, NotANumber},
            {"en_US", u"1-"_qs, NotANumber},
            {"en_US", u"--"_qs, NotANumber},
            {"en_US", u"1e5e"_qs, NotANumber},
            {"de_DE", u"-"_qs, OnItsWay},
            {"de_DE", u"1,"_qs, Number},
            {"de_DE", u"1."_qs, Number},
            {"de_DE", u"1.000."_qs, OnItsWay},
            {"de_DE", u"1."_qs, Number},
            {"de_DE", u"1,5"_qs, Number},
            {"de_DE", u"2.5"_qs, Number},
            {"de_DE", u"1.234,5"_qs, Number},
            {"de_DE", u"12,345.6"_qs, NotANumber},
            {"de_DE", u"12,345."_qs, NotANumber},
            {"de_DE", u"1,5,"_qs, NotANumber},
            {"fr_FR", u"1,"_qs, Number},
            {"fr_FR", u"1 234,5"_qs, Number},
            {"fr_FR", u"1 234"_qs, Number},
            {"fr_FR", u"1.5"_qs, Number},
            {"fr_FR", u"1,5.2"_qs, NotANumber},
            {"fr_FR", u"1 2"_qs, NotANumber},
            {"fr_FR", u"1'234"_qs, NotANumber},
            {"de_CH", u"1'"_qs, OnItsWay},
            {"de_CH", u"1"_qs + apostrophe, OnItsWay},
            {"de_CH", u"1'234.5"_qs, Number},
            {"de_CH", u"1"_qs + apostrophe + u"234"_qs, Number},
            {"de_CH", u"1,5"_qs, NotANumber},
            {"de_CH", u"1'23"_qs, NotANumber},
            {"de_CH", u"1.2.3"_qs, NotANumber},
        };
        for (const Row& row : rows)
            QTest::addRow("%s \"%s\"", row.locale, qPrintable(row.text))
                << QString::fromLatin1(row.locale) << row.text << row.expected;
    }
    void readNumberText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(fmt::NumberText, expected);
        const fmt::NumberText kind = fmt::readNumberText(text, QLocale(locale));
        QCOMPARE(kind, expected);
        // The kind must be Number exactly when isNumeric accepts the text, so value boxes and
        // number conversion agree.
        QCOMPARE(kind == fmt::NumberText::Number, fmt::isNumeric(text, QLocale(locale)));
    }

    // Why a text gives no number: a number too large for a double in any of the forms that
    // number conversion takes is told apart from a text that is no number at all.
    void readNumberTellsTooLarge_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1 a number, else the fault
        // -1 marks a number, and the NumberFault values are stored as ints so all rows share one
        // int column.
        constexpr int number = -1;
        constexpr int notANumber = int(fmt::NumberFault::NotANumber);
        constexpr int tooLarge = int(fmt::NumberFault::TooLarge);
        // "1" and 309 zeros is 10^309, above DBL_MAX (about 1.8 × 10^308), so the text is too
        // large even without an exponent.
        const QString digits310 = u"1"_qs + QString(309, QLatin1Char('0'));
        struct Row {
            const char* locale;
            QString text;
            int expected;
        };
        // A text counts as too large only when it is otherwise well formed: "1e400x" has trailing
        // letters and is no number, and "e400" has no digits before its exponent. Below the range,
        // "1e-400" still reads.
        const Row rows[] = {
            {"en_US", u"1e308"_qs, number},        {"en_US", u"1.7976931348623157e308"_qs, number},
            {"en_US", u"1e400"_qs, tooLarge},      {"en_US", u"1E+400"_qs, tooLarge},
            {"en_US", u"-2.5e309"_qs, tooLarge},   {"en_US", u" 1e99999999999 "_qs, tooLarge},
            {"en_US", u"1.8e308"_qs, tooLarge},    {"en_US", digits310, tooLarge},
            {"en_US", u"1.23 E400"_qs, tooLarge},  {"en_US", u"1e-400"_qs, number},
            {"en_US", u""_qs, notANumber},         {"en_US", u"abc"_qs, notANumber},
            {"en_US", u"1e"_qs, notANumber},       {"en_US", u"e400"_qs, notANumber},
            {"en_US", u"1,5"_qs, notANumber},      {"en_US", u"1e400x"_qs, notANumber},
            {"en_US", u"inf"_qs, notANumber},      {"de_DE", u"1,5e400"_qs, tooLarge},
            {"de_DE", u"1e400"_qs, tooLarge},      {"de_DE", u"1,5"_qs, number},
            {"de_DE", u"12,345.6"_qs, notANumber},
        };
        for (const Row& row : rows)
            QTest::addRow("%s \"%s\"", row.locale, qPrintable(row.text.left(20)))
                << QString::fromLatin1(row.locale) << row.text << row.expected;
    }
    void readNumberTellsTooLarge()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QLocale desktop(locale);
        const fmt::NumberReading reading = fmt::readNumber(text, desktop);
        // A NumberReading converts to true only when it holds a number, which is when no
        // NumberFault is expected.
        QCOMPARE(bool(reading), expected < 0);
        QCOMPARE(reading.value, fmt::toNumber(text, desktop)); // the same numbers as toNumber
        if (expected >= 0)
            QCOMPARE(int(reading.fault), expected);
        // The value boxes' reading is unchanged: a number too large is still no number there.
        if (expected == int(fmt::NumberFault::TooLarge))
            QCOMPARE(fmt::readNumberText(text, desktop), fmt::NumberText::NotANumber);
    }

    // The C library's locale follows the environment once the application exists; nothing here
    // may depend on it.
    void independentOfCLocale()
    {
        // setlocale's returned name may be overwritten by the next call, so it is copied into
        // saved before any change; a null answer falls back to "C".
        const char* previous = std::setlocale(LC_ALL, nullptr);
        const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
        const char* german = nullptr;
        // Locale names differ between systems, so several spellings are tried; fr_FR also writes a
        // decimal comma, which is all the check needs.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                german = name;
                break;
            }
        }
        if (!german)
            QSKIP("no locale with a decimal comma installed");
        const QLocale en(u"en_US"_qs);
        // All four results are computed while the comma locale is active and compared only after
        // the old locale is back, so a failing comparison cannot leave it set for later slots.
        const QString general = fmt::generalForm(1.5e20, en);
        const QString grouped = fmt::formatNumber(0.25, u"##,##0.00"_qs, en);
        const auto read = fmt::toNumber(u"0.001"_qs, en);
        const double leading = fmt::leadingNumber(u"2.5x"_qs);
        std::setlocale(LC_ALL, saved.constData());
        QCOMPARE(general, u"1.5E+20"_qs);
        QCOMPARE(grouped, u"0.25"_qs);
        QCOMPARE(read, std::optional(0.001));
        QCOMPARE(leading, 2.5);
    }

    // ---------------------------------------------------------------------------------------
    // Dates.

    void formatDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        const QString full = u"mmmm d, yyyy,    h:mm:ss AMPM"_qs;
        const QDateTime afternoon = at(1965, 5, 26, 15, 30, 5);
        // In en_US the hour runs 1 to 12 with AM or PM, so 00:05 shows as 12:05:09 AM and 12:00 as
        // 12:00:00 PM. de_DE and en_GB give the 24-hour time with no AM or PM.
        QTest::newRow("en full afternoon")
            << u"en_US"_qs << full << afternoon << u"May 26, 1965,    3:30:05 PM"_qs;
        QTest::newRow("en full after midnight") << u"en_US"_qs << full << at(2002, 1, 5, 0, 5, 9)
                                                << u"January 5, 2002,    12:05:09 AM"_qs;
        QTest::newRow("en full noon") << u"en_US"_qs << full << at(2002, 12, 31, 12, 0, 0)
                                      << u"December 31, 2002,    12:00:00 PM"_qs;
        QTest::newRow("en full morning") << u"en_US"_qs << full << at(2002, 12, 31, 9, 59, 59)
                                         << u"December 31, 2002,    9:59:59 AM"_qs;
        // The date and the time in the desktop's own forms: a German desktop writes the day
        // before the month, and the 24-hour clock.
        QTest::newRow("de full") << u"de_DE"_qs << full << afternoon
                                 << u"26. Mai 1965,    15:30:05"_qs;
        QTest::newRow("de full March")
            << u"de_DE"_qs << full << at(2002, 3, 1, 23, 0, 0) << u"1. März 2002,    23:00:00"_qs;
        QTest::newRow("en_GB full")
            << u"en_GB"_qs << full << afternoon << u"26 May 1965,    15:30:05"_qs;
        QTest::newRow("en month day year")
            << u"en_US"_qs << u"mmmm d, yyyy"_qs << at(2002, 7, 4, 13, 0) << u"July 4, 2002"_qs;
        QTest::newRow("de month day year")
            << u"de_DE"_qs << u"mmmm d, yyyy"_qs << at(2002, 12, 24) << u"24. Dezember 2002"_qs;
        QTest::newRow("de About's date")
            << u"de_DE"_qs << u"mmmm d, yyyy"_qs << at(2026, 12, 14) << u"14. Dezember 2026"_qs;
        QTest::newRow("fr month day year")
            << u"fr_FR"_qs << u"mmmm d, yyyy"_qs << at(2002, 12, 24) << u"24 décembre 2002"_qs;
        QTest::newRow("ja month day year")
            << u"ja_JP"_qs << u"mmmm d, yyyy"_qs << at(2002, 12, 24) << u"2002年12月24日"_qs;
        // "mm/dd/yyyy" keeps month before day in every locale but takes the locale's separator, so
        // de_DE writes "05.06.1965" for 6 May while fr_FR keeps "/". The year always has four
        // digits, 999 as "0999".
        QTest::newRow("en mm/dd/yyyy")
            << u"en_US"_qs << u"mm/dd/yyyy"_qs << at(1965, 5, 6, 15, 30) << u"05/06/1965"_qs;
        QTest::newRow("de mm/dd/yyyy")
            << u"de_DE"_qs << u"mm/dd/yyyy"_qs << at(1965, 5, 6) << u"05.06.1965"_qs;
        QTest::newRow("fr mm/dd/yyyy")
            << u"fr_FR"_qs << u"mm/dd/yyyy"_qs << at(1965, 11, 26) << u"11/26/1965"_qs;
        QTest::newRow("en mm/dd/yyyy early year")
            << u"en_US"_qs << u"mm/dd/yyyy"_qs << at(999, 1, 2) << u"01/02/0999"_qs;
        QTest::newRow("en Long Time")
            << u"en_US"_qs << u"Long Time"_qs << afternoon << u"3:30:05 PM"_qs;
        QTest::newRow("en Long Time morning")
            << u"en_US"_qs << u"Long Time"_qs << at(2000, 1, 1, 0, 1, 2) << u"12:01:02 AM"_qs;
        QTest::newRow("de Long Time")
            << u"de_DE"_qs << u"Long Time"_qs << at(2000, 1, 1, 7, 1, 2) << u"07:01:02"_qs;
        QTest::newRow("en Long Date")
            << u"en_US"_qs << u"Long Date"_qs << afternoon << u"Wednesday, May 26, 1965"_qs;
        QTest::newRow("de Long Date")
            << u"de_DE"_qs << u"Long Date"_qs << afternoon << u"Mittwoch, 26. Mai 1965"_qs;
        // An invalid QDateTime gives an empty text.
        QTest::newRow("invalid moment")
            << u"en_US"_qs << u"Long Date"_qs << QDateTime() << QString();
    }
    void formatDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(fmt::formatDate(moment, pattern, QLocale(locale)), expected);
    }

    // The dates of About and of the clocks are the desktop's long date without its weekday, in
    // every locale: the long date's own text once the weekday's name is taken out.
    void datesFollowTheDesktop_data()
    {
        QTest::addColumn<QString>("locale");
        std::vector<const char*> locales{"en_US", "de_DE", "fr_FR"};
        locales.insert(locales.end(), std::begin(otherLocales), std::end(otherLocales));
        for (const char* l : locales)
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void datesFollowTheDesktop()
    {
        QFETCH(QString, locale);
        const QLocale l(locale);
        for (const QDate& date : {QDate(2026, 12, 14), QDate(1965, 5, 6), QDate(2001, 8, 4)}) {
            const QString shown =
                fmt::formatDate(QDateTime(date, QTime(15, 30, 5)), u"mmmm d, yyyy"_qs, l);
            // The month may appear as its name, as its standalone name for languages that inflect
            // it inside a date, or as a number where the long date uses digits.
            QVERIFY2(shown.contains(l.monthName(date.month())) ||
                         shown.contains(l.standaloneMonthName(date.month())) ||
                         shown.contains(QString::number(date.month())),
                     qPrintable(shown));
            QVERIFY2(!shown.contains(l.dayName(date.dayOfWeek())), qPrintable(shown));
            QString longDate = l.toString(date, QLocale::LongFormat);
            // The shown date must be part of the long date, as is or after the weekday's name is
            // removed. remove changes longDate in place, so the failure message builds the long
            // date again.
            QVERIFY2(longDate.contains(shown) ||
                         longDate.remove(l.dayName(date.dayOfWeek())).contains(shown),
                     qPrintable(shown + u" / "_qs + l.toString(date, QLocale::LongFormat)));
            // the world clock's pattern is that date and the long time
            QCOMPARE(fmt::formatDate(QDateTime(date, QTime(15, 30, 5)),
                                     u"mmmm d, yyyy,    h:mm:ss AMPM"_qs, l),
                     shown + u",    "_qs +
                         fmt::formatDate(QDateTime(date, QTime(15, 30, 5)), u"Long Time"_qs, l));
        }
    }

    void readDateText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<fmt::DateText>("expected");
        using enum fmt::DateText;
        struct Row {
            const char* locale;
            QString text;
            fmt::DateText expected;
        };
        // Partial texts stay on their way while some completion could still be a date, as
        // "1980/02/" or "Ma". Calendar checks apply once the parts are there: 1980 is a leap year,
        // so 1980/02/29 is a date, while 1981/02/29 and 1980/02/30 are not. Times follow the same
        // rule, with "3 P" heading for PM and "25:00" beyond mending.
        const Row rows[] = {
            {"en_US", u""_qs, OnItsWay},           {"en_US", u"  "_qs, OnItsWay},
            {"en_US", u"1"_qs, OnItsWay},          {"en_US", u"1980"_qs, OnItsWay},
            {"en_US", u"1980/"_qs, OnItsWay},      {"en_US", u"1980/0"_qs, OnItsWay},
            {"en_US", u"1980/02"_qs, OnItsWay},    {"en_US", u"1980/02/"_qs, OnItsWay},
            {"en_US", u"1980/02/3"_qs, Date},      {"en_US", u"1980/02/29"_qs, Date},
            {"en_US", u"1980/02/30"_qs, NotADate}, {"en_US", u"1981/02/29"_qs, NotADate},
            {"en_US", u"1980/13/26"_qs, NotADate}, {"en_US", u"abc"_qs, NotADate},
            {"en_US", u"M"_qs, OnItsWay},          {"en_US", u"Ma"_qs, OnItsWay},
            {"en_US", u"May"_qs, OnItsWay},        {"en_US", u"May 26,"_qs, OnItsWay},
            {"en_US", u"May 26, 1965"_qs, Date},   {"en_US", u"Mayo"_qs, NotADate},
            {"en_US", u"15:"_qs, OnItsWay},        {"en_US", u"15:30"_qs, Date},
            {"en_US", u"3 P"_qs, OnItsWay},        {"en_US", u"3:30 PM"_qs, Date},
            {"en_US", u"25:00"_qs, NotADate},      {"en_US", u"12:60"_qs, NotADate},
            {"en_US", u"13:00 PM"_qs, NotADate},   {"de_DE", u"26.05."_qs, OnItsWay},
            {"de_DE", u"26.05.1965"_qs, Date},     {"de_DE", u"30.02.1980"_qs, NotADate},
            {"de_DE", u"26. Ma"_qs, OnItsWay},     {"de_DE", u"26. Mai 1965"_qs, Date},
            {"de_DE", u"1980/02/30"_qs, NotADate}, {"de_DE", u"abc"_qs, NotADate},
            {"de_DE", u"15:30:00"_qs, Date},       {"de_DE", u"24:00"_qs, NotADate},
        };
        for (const Row& r : rows)
            QTest::addRow("%s \"%s\"", r.locale, qPrintable(r.text))
                << QString::fromLatin1(r.locale) << r.text << r.expected;
    }
    void readDateText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(fmt::DateText, expected);
        const fmt::DateText kind = fmt::readDateText(text, QLocale(locale));
        QCOMPARE(kind, expected);
        // The kind must be Date exactly when isDate accepts the text.
        QCOMPARE(kind == fmt::DateText::Date, fmt::isDate(text, QLocale(locale)));
    }

    void formatClockTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en afternoon") << u"en_US"_qs << QTime(16, 41, 59) << u"4:41 PM"_qs;
        QTest::newRow("en after midnight") << u"en_US"_qs << QTime(0, 5) << u"12:05 AM"_qs;
        QTest::newRow("de morning") << u"de_DE"_qs << QTime(7, 5, 59) << u"07:05"_qs;
        // The clock time drops the seconds in every locale; the C locale shows the 24-hour form.
        QTest::newRow("C, seconds left out") << u"C"_qs << QTime(16, 41, 59) << u"16:41"_qs;
    }
    void formatClockTime()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(fmt::formatClockTime(time, QLocale(locale)), expected);
    }

    void toDateTime_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the text is no date
        const QDateTime no;
        const QDateTime may26 = at(1965, 5, 26);
        // Adds the same case for en_US and de_DE, whose numeric day and month orders differ, for
        // texts that must read alike in both.
        auto both = [&](const char* name, const QString& text, const QDateTime& expected) {
            QTest::addRow("en_US %s", name) << u"en_US"_qs << text << expected;
            QTest::addRow("de_DE %s", name) << u"de_DE"_qs << text << expected;
        };
        // Year first, in every locale.
        both("y/m/d", u"1965/5/26"_qs, may26);
        both("y-m-d", u"1965-05-26"_qs, may26);
        both("y.m.d", u"1965.05.26"_qs, may26);
        both("blanks around", u"  1965/5/26  "_qs, may26);
        // Month names, the locale's and English, full and short.
        both("Month d, yyyy", u"May 26, 1965"_qs, may26);
        both("d Month yyyy", u"26 May 1965"_qs, may26);
        both("short month", u"Dec 3, 2001"_qs, at(2001, 12, 3));
        // Month names are matched in any case, in the locale's language and in English, but a
        // German name does not read in en_US.
        both("month in capitals", u"DECEMBER 3 2001"_qs, at(2001, 12, 3));
        both("d-Mon-yy", u"26-May-65"_qs, may26);
        both("yyyy Month d", u"1965 May 26"_qs, may26);
        both("weekday first", u"Wednesday, May 26, 1965"_qs, may26);
        QTest::newRow("de_DE German month") << u"de_DE"_qs << u"26. Mai 1965"_qs << may26;
        QTest::newRow("de_DE German short month")
            << u"de_DE"_qs << u"3. Dez. 2001"_qs << at(2001, 12, 3);
        QTest::newRow("de_DE März") << u"de_DE"_qs << u"1. März 2002"_qs << at(2002, 3, 1);
        QTest::newRow("de_DE Long Date") << u"de_DE"_qs << u"Mittwoch, 26. Mai 1965"_qs << may26;
        QTest::newRow("en_US German month") << u"en_US"_qs << u"26. Mai 1965"_qs << no;
        // The locale's numeric order.
        QTest::newRow("en_US m/d/y") << u"en_US"_qs << u"5/6/1965"_qs << at(1965, 5, 6);
        QTest::newRow("en_US m-d-y") << u"en_US"_qs << u"05-06-1965"_qs << at(1965, 5, 6);
        QTest::newRow("de_DE d.m.y") << u"de_DE"_qs << u"5.6.1965"_qs << at(1965, 6, 5);
        QTest::newRow("de_DE d.m.y closing point")
            << u"de_DE"_qs << u"05.06.1965."_qs << at(1965, 6, 5);
        QTest::newRow("de_DE d/m/y") << u"de_DE"_qs << u"5/6/1965"_qs << at(1965, 6, 5);
        QTest::newRow("fr_FR d/m/y") << u"fr_FR"_qs << u"05/06/1965"_qs << at(1965, 6, 5);
        // Turned round when only that is a date: what "mm/dd/yyyy" writes in de_DE.
        QTest::newRow("de_DE month first") << u"de_DE"_qs << u"05.26.1965"_qs << may26;
        // 26 cannot be a month, so the other order is taken.
        QTest::newRow("en_US day first") << u"en_US"_qs << u"26/05/1965"_qs << may26;
        // Two-digit years.
        QTest::newRow("en_US yy 29") << u"en_US"_qs << u"5/26/29"_qs << at(2029, 5, 26);
        QTest::newRow("en_US yy 30") << u"en_US"_qs << u"5/26/30"_qs << at(1930, 5, 26);
        QTest::newRow("en_US yy 00") << u"en_US"_qs << u"1/2/00"_qs << at(2000, 1, 2);
        QTest::newRow("de_DE yy 99") << u"de_DE"_qs << u"31.12.99"_qs << at(1999, 12, 31);
        // Invalid dates.
        both("Feb 30", u"1965/2/30"_qs, no);
        both("Feb 30 by name", u"February 30, 1965"_qs, no);
        both("Feb 29 non-leap", u"2001-02-29"_qs, no);
        both("Feb 29 leap", u"2000-02-29"_qs, at(2000, 2, 29));
        both("month 13 either way", u"13/13/1965"_qs, no);
        both("day 0", u"1965/5/0"_qs, no);
        // A date needs a day, a month and a year; "01/02" and "May 1965" each miss one.
        both("no year", u"01/02"_qs, no);
        both("month and year only", u"May 1965"_qs, no);
        both("five-digit year", u"5/26/19650"_qs, no);
        both("mixed separators", u"1965/05-26"_qs, no);
        both("unknown word", u"Foo 26, 1965"_qs, no);
        // Times alone: the zero date.
        both("h:mm:ss", u"15:30:00"_qs, timeOnly(15, 30));
        both("h:mm", u"15:30"_qs, timeOnly(15, 30));
        both("zone 07:00", u"07:00"_qs, timeOnly(7, 0));
        both("zone 14:00", u"14:00"_qs, timeOnly(14, 0));
        both("zone 00:30", u"00:30"_qs, timeOnly(0, 30));
        both("23:59:59", u"23:59:59"_qs, timeOnly(23, 59, 59));
        both("PM", u"3:30 PM"_qs, timeOnly(15, 30));
        both("pm with seconds", u"3:30:00 pm"_qs, timeOnly(15, 30));
        // 12 AM is hour 0 and 12 PM is hour 12, and the blank before AM is optional.
        both("12 AM", u"12:15 AM"_qs, timeOnly(0, 15));
        both("12 PM", u"12:15 PM"_qs, timeOnly(12, 15));
        both("hour with PM", u"3 PM"_qs, timeOnly(15, 0));
        both("AM without blank", u"9:05AM"_qs, timeOnly(9, 5));
        // Not times.
        both("24:00", u"24:00"_qs, no);
        both("minute 60", u"12:60"_qs, no);
        both("second 60", u"12:00:60"_qs, no);
        both("13 PM", u"13:00 PM"_qs, no);
        both("paren", u"5:30)"_qs, no);
        both("lone number", u"15"_qs, no);
        both("three-digit hour", u"007:00"_qs, no);
        both("too many parts", u"1:2:3:4"_qs, no);
        both("leading colon", u":30"_qs, no);
        both("empty", QString(), no);
        both("blanks", u"   "_qs, no);
        both("plain number", u"1234.5"_qs, no);
        both("text", u"hello"_qs, no);
        // Date and time.
        both("y/m/d time", u"1965/5/26 15:30"_qs, at(1965, 5, 26, 15, 30));
        both("y-m-d time seconds", u"1965-05-26 15:30:45"_qs, at(1965, 5, 26, 15, 30, 45));
        both("month name, time PM", u"May 26, 1965 3:30 PM"_qs, at(1965, 5, 26, 15, 30));
        both("full pattern", u"May 26, 1965,    3:30:05 PM"_qs, at(1965, 5, 26, 15, 30, 5));
        // A time may come before the date.
        both("time first", u"15:30 1965/5/26"_qs, at(1965, 5, 26, 15, 30));
        QTest::newRow("en_US m/d/y time")
            << u"en_US"_qs << u"05/26/1965 3:30:05 PM"_qs << at(1965, 5, 26, 15, 30, 5);
        QTest::newRow("de_DE d.m.y time")
            << u"de_DE"_qs << u"26.05.1965 15:30:05"_qs << at(1965, 5, 26, 15, 30, 5);
        // One bad part spoils the whole text, and a second time is refused.
        both("date then bad time", u"1965/5/26 25:00"_qs, no);
        both("bad date then time", u"1965/2/30 10:00"_qs, no);
        both("two times", u"10:00 11:00"_qs, no);
    }
    void toDateTime()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QLocale l(locale);
        const auto value = fmt::toDateTime(text, l);
        QCOMPARE(value.has_value(), expected.isValid());
        QCOMPARE(fmt::isDate(text, l), expected.isValid());
        if (value)
            QCOMPARE(*value, expected);
    }

    // Texts made by the date patterns read back to the moment they show.
    void datesReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QDateTime>("expected");
        // Each moment tests an edge: an afternoon, 00:05 shown as 12 AM, the 12 o'clock hour, and
        // a leap day.
        const QDateTime moments[] = {at(1965, 5, 26, 15, 30, 5), at(2002, 1, 5, 0, 5, 9),
                                     at(1999, 12, 31, 12, 59, 59), at(2024, 2, 29, 23, 0, 0)};
        std::vector<const char*> locales{"en_US", "de_DE", "fr_FR"};
        locales.insert(locales.end(), std::begin(otherLocales), std::end(otherLocales));
        for (const char* l : locales) {
            for (const QDateTime& m : moments) {
                const QString name = QString::fromLatin1(l) + u' ' + m.toString(Qt::ISODate);
                // Date-only patterns read back as midnight of that day, and Long Time as its time
                // on the zero date, as at and timeOnly build them.
                const QDateTime midnight(m.date(), QTime(0, 0));
                const QDateTime zeroDay(fmt::zeroDate(), m.time());
                QTest::addRow("%s full", qPrintable(name))
                    << QString::fromLatin1(l) << u"mmmm d, yyyy,    h:mm:ss AMPM"_qs << m << m;
                QTest::addRow("%s mmmm d", qPrintable(name))
                    << QString::fromLatin1(l) << u"mmmm d, yyyy"_qs << m << midnight;
                QTest::addRow("%s Long Date", qPrintable(name))
                    << QString::fromLatin1(l) << u"Long Date"_qs << m << midnight;
                QTest::addRow("%s Long Time", qPrintable(name))
                    << QString::fromLatin1(l) << u"Long Time"_qs << m << zeroDay;
            }
        }
    }
    void datesReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, moment);
        QFETCH(QDateTime, expected);
        const QLocale l(locale);
        const QString text = fmt::formatDate(moment, pattern, l);
        const auto back = fmt::toDateTime(text, l);
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE(*back, expected);
    }

    // "mm/dd/yyyy" followed by "Long Time" reads back month first in every locale, ambiguous
    // days included.
    void monthFirstReadsBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("moment");
        std::vector<const char*> locales{"en_US", "de_DE", "fr_FR"};
        locales.insert(locales.end(), std::begin(otherLocales), std::end(otherLocales));
        for (const char* l : locales) {
            // Days up to 12 could also be months, so 1965-05-06, 2012-12-01 and 1931-01-12 check
            // that month first is kept, beside the unambiguous 26 May.
            for (const QDateTime& m : {at(1965, 5, 6, 15, 30, 5), at(1965, 5, 26, 0, 0, 0),
                                       at(2012, 12, 1, 11, 59, 59), at(1931, 1, 12, 12, 0, 1)})
                QTest::addRow("%s %s", l, qPrintable(m.toString(Qt::ISODate)))
                    << QString::fromLatin1(l) << m;
        }
    }
    void monthFirstReadsBack()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, moment);
        const QLocale l(locale);
        // In de_DE this writes "05.06.1965" followed by the German long time, which toDateTime
        // would read day first as 5 June.
        const QString text = fmt::formatDate(moment, u"mm/dd/yyyy"_qs, l) + u' ' +
                             fmt::formatDate(moment, u"Long Time"_qs, l);
        const auto back = fmt::toDateTimeMonthFirst(text, l);
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE(*back, moment);
    }

    void monthFirstOnlyWhereAsked()
    {
        const QLocale de(u"de_DE"_qs);
        QCOMPARE(fmt::toDateTime(u"05.06.1965"_qs, de), std::optional(at(1965, 6, 5)));
        QCOMPARE(fmt::toDateTimeMonthFirst(u"05.06.1965"_qs, de), std::optional(at(1965, 5, 6)));
        // Year first stays year first, and names stay names.
        QCOMPARE(fmt::toDateTimeMonthFirst(u"1965/06/05"_qs, de), std::optional(at(1965, 6, 5)));
        QCOMPARE(fmt::toDateTimeMonthFirst(u"5. Juni 1965"_qs, de), std::optional(at(1965, 6, 5)));
        // February 30 does not exist and 30 cannot be a month, so no reading gives a date.
        QVERIFY(!fmt::toDateTimeMonthFirst(u"02/30/1965"_qs, de));
    }
};

// Supplies main, which builds Qt's application object and then runs the slots in declaration
// order.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
