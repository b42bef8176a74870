// The texts of the information windows without a window: the version line and read-me header
// taken from the executable's date, and the two tables of physical constants with the tab
// column that lines up their values.

#include "info/BuildDate.h"
#include "info/ConstantsTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace crvn;

namespace
{

// The tables as bytes (UTF-8), written out independently of the program's own table.
const char* const kLeftTable = "Atomic mass unit (kg)\t1.66053906892E-27\r\n"
                               "Avogadro's (1/mol)\t\t6.02214076E23\r\n"
                               "Bohr radius (m)\t\t5.29177210544E-11\r\n"
                               "Boltzmann's (J/K)\t\t1.380649E-23\r\n"
                               "Coulomb's const. (N\xC2\xB7m\xC2\xB2/C\xC2\xB2)\t8.9875517862E9\r\n"
                               "Electron rest mass (kg)\t9.1093837139E-31\r\n"
                               "Elementary charge (C)\t1.602176634E-19\r\n"
                               "e\t\t\t2.718281828459045\r\n"
                               "Earth mass (kg)\t\t5.974E24\r\n"
                               "Earth equat. radius (m)\t6.378E6\r\n"
                               "Earth mean radius (m)\t6.371E6\r\n"
                               "Earth polar radius (m)\t6.357E6\r\n"
                               "Earth orbital vel 300 km (m/s)\t7726\r\n"
                               "Euler's\t\t\t0.577215664901532\r\n"
                               "Faraday's constant (C/mol)\t96485.33212\r\n"
                               "Fine structure \xCE\xB1\t\t7.2973525643E-3\r\n"
                               "Fine structure 1/\xCE\xB1\t\t137.035999177\r\n"
                               "Gas Constant (J/K mole)\t8.314462618\r\n"
                               "Gas Volume (m^3/mole)\t2.241396954E-2\r\n";

// Every line of the second box, each ending in CR LF including the last, 19 in all. The tab count
// differs per label so that all values reach the same stop.
const char* const kRightTable = "Gravity (cm/sec^2)\t\t978.039\r\n"
                                "Gravity (Nt m^2/kg^2)\t6.67430E-11\r\n"
                                "Moon mean radius (m)\t1.738E6\r\n"
                                "Moon mass (kg)\t\t7.348E22\r\n"
                                "Neutron rest mass (kg)\t1.67492750056E-27\r\n"
                                "Permeability (H/m)\t\t1.25663706127E-6\r\n"
                                "Permittivity (F/m)\t\t8.8541878188E-12\r\n"
                                "Pi\t\t\t3.141592653589793\r\n"
                                "Planck's (J-sec)\t\t6.62607015E-34\r\n"
                                "Proton rest mass (kg)\t1.67262192595E-27\r\n"
                                "Radius of moon (m)\t\t1.74E+6\r\n"
                                "Radius of earth (m)\t\t6.38E+6\r\n"
                                "Rydberg (1/m)\t\t10973731.568157\r\n"
                                "Solar (watts/m^2)\t\t1340\r\n"
                                "Speed of Light in Vac. (m/s)\t299792458\r\n"
                                "Speed of Sound (m/sec)\t340.29205\r\n"
                                "Std Atmosphere (lb/in^2)\t14.70\r\n"
                                "Sun mass (kg)\t\t1.989E30\r\n"
                                "Triple Pt. of Water (K)\t273.16\r\n";

// The CODATA 2022 recommended values (SI of 2019), as published: the defining constants of the
// SI exactly, the constants formed from them alone (Faraday's, the gas constant, the molar
// volume) exact but cut to the published digits, the others to their last published digit.
struct Published {
    // Must equal the label of a tabbed line exactly, including its UTF-8 characters.
    const char* label;
    // Lower-case e notation, sometimes in a form unlike the table's (22.41396954e-3 against
    // 2.241396954E-2), which is why the comparison is by digits and by value, not by text.
    const char* value;
};
// Only constants with a published figure are listed (20 of them); e, Euler's, pi and the earth,
// moon and sun figures are left unchecked.
const Published kCodata2022[] = {
    {"Atomic mass unit (kg)", "1.66053906892e-27"},
    {"Avogadro's (1/mol)", "6.02214076e23"},
    {"Bohr radius (m)", "5.29177210544e-11"},
    {"Boltzmann's (J/K)", "1.380649e-23"},
    {"Coulomb's const. (N\xC2\xB7m\xC2\xB2/C\xC2\xB2)", "8.9875517862e9"},
    {"Electron rest mass (kg)", "9.1093837139e-31"},
    {"Elementary charge (C)", "1.602176634e-19"},
    {"Faraday's constant (C/mol)", "96485.33212"},
    {"Fine structure \xCE\xB1", "7.2973525643e-3"},
    {"Fine structure 1/\xCE\xB1", "137.035999177"},
    {"Gas Constant (J/K mole)", "8.314462618"},
    {"Gas Volume (m^3/mole)", "22.41396954e-3"},
    {"Gravity (Nt m^2/kg^2)", "6.67430e-11"},
    {"Neutron rest mass (kg)", "1.67492750056e-27"},
    {"Permeability (H/m)", "1.25663706127e-6"},
    {"Permittivity (F/m)", "8.8541878188e-12"},
    {"Planck's (J-sec)", "6.62607015e-34"},
    {"Proton rest mass (kg)", "1.67262192595e-27"},
    {"Rydberg (1/m)", "10973731.568157"},
    {"Speed of Light in Vac. (m/s)", "299792458"},
};

// The significant digits of a number's text, without sign, point, exponent or leading zeros.
QString significantDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Stopping at the exponent keeps its digits out of the result.
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        // A zero is dropped only while nothing has been kept yet, so inner and trailing zeros
        // stay: "6.67430e-11" gives "667430" and "0.5772" gives "5772".
        if (c.isDigit() && !(digits.isEmpty() && c == QLatin1Char('0')))
            digits += c;
    }
    // Empty for a text with no nonzero digit before any exponent.
    return digits;
}

} // namespace

class TestInfoTexts : public QObject
{
    Q_OBJECT

    // Writes an empty file whose last-modification time is the moment given.
    static QString fileModifiedAt(const QTemporaryDir& dir, const QDateTime& moment)
    {
        // Uses a fixed name inside the temporary folder, so each test's own QTemporaryDir keeps
        // the runs apart.
        const QString path = dir.filePath(QStringLiteral("Crvnw"));
        QFile file(path);
        // An empty path means the file could not be written or dated; the caller checks for it.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setFileTime(moment, QFileDevice::FileModificationTime))
            return {};
        return path;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Each row gives a locale, a modification time, the expected version line, and the expected
    // header, which is the product name, a comma and the line.
    void versionLineFollowsTheFileDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("header");
        QTest::newRow("release day") << "en_US" << QDateTime(QDate(2001, 8, 4), QTime(14, 30))
                                     << "Version 4.00, (August 4, 2001)"
                                     << "Corvane 2002, Version 4.00, (August 4, 2001)";
        // The date shown is the local date of the modification time, so 23:59:59 must not roll
        // over into the next day.
        QTest::newRow("last second of a day")
            << "en_US" << QDateTime(QDate(2000, 3, 11), QTime(23, 59, 59))
            << "Version 4.00, (March 11, 2000)"
            << "Corvane 2002, Version 4.00, (March 11, 2000)";
        QTest::newRow("first second of a year")
            << "en_US" << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1))
            << "Version 4.00, (January 1, 2024)"
            << "Corvane 2002, Version 4.00, (January 1, 2024)";
        // A German desktop writes the day first, as it writes every date.
        QTest::newRow("German desktop") << "de_DE" << QDateTime(QDate(2026, 12, 14), QTime(9, 0))
                                        << "Version 4.00, (14. Dezember 2026)"
                                        << "Corvane 2002, Version 4.00, (14. Dezember 2026)";
        QTest::newRow("British desktop") << "en_GB" << QDateTime(QDate(2026, 12, 14), QTime(9, 0))
                                         << "Version 4.00, (14 December 2026)"
                                         << "Corvane 2002, Version 4.00, (14 December 2026)";
    }
    void versionLineFollowsTheFileDate()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, modified);
        QFETCH(QString, line);
        QFETCH(QString, header);
        // Each row sets its own locale, so the date format of one row cannot leak into the next.
        QLocale::setDefault(QLocale(locale));
        QTemporaryDir dir;
        const QString path = fileModifiedAt(dir, modified);
        QVERIFY(!path.isEmpty());
        QCOMPARE(versionLine(path), line);
        QCOMPARE(readmeHeader(path), header);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void noDateWithoutTheExecutable()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("Crvnw"));
        // Without a file the version line has no value, and the header keeps the name and version
        // without a date.
        QCOMPARE(versionLine(missing), std::nullopt);
        QCOMPARE(readmeHeader(missing), QStringLiteral("Corvane 2002, Version 4.00"));
        // A folder under that name is not the executable either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Crvnw")));
        QCOMPARE(versionLine(missing), std::nullopt);
    }

    void tablesAreExact()
    {
        // Comparing UTF-8 bytes requires the middle dot, superscript two and alpha to be exactly
        // those characters.
        QCOMPARE(leftConstantsTable().toUtf8(), QByteArray(kLeftTable));
        QCOMPARE(rightConstantsTable().toUtf8(), QByteArray(kRightTable));
        QCOMPARE(tabbedLines(leftConstantsTable()).size(), 19);
        QCOMPARE(tabbedLines(rightConstantsTable()).size(), 19);
        QCOMPARE(
            tabbedLines(rightConstantsTable()).at(12),
            (TabbedLine{QStringLiteral("Rydberg (1/m)"), 2, QStringLiteral("10973731.568157")}));
    }

    // Each physical constant the tables list against its published CODATA 2022 figure: the same
    // number, and for the exact constants of the SI of 2019 every digit of it.
    void constantsAreCodata2022_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("published");
        // Each row is named after its label, so a failure names the constant.
        for (const Published& row : kCodata2022)
            QTest::newRow(row.label)
                << QString::fromUtf8(row.label) << QString::fromLatin1(row.value);
    }
    void constantsAreCodata2022()
    {
        QFETCH(QString, label);
        QFETCH(QString, published);
        QList<TabbedLine> lines = tabbedLines(leftConstantsTable());
        lines += tabbedLines(rightConstantsTable());
        // Searches both tables, since a constant may stand in either.
        const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                       [&](const TabbedLine& l) { return l.label == label; });
        QVERIFY2(line != lines.cend(), qPrintable(label));
        bool shownOk = false;
        bool publishedOk = false;
        const double shown = line->value.toDouble(&shownOk);
        const double figure = published.toDouble(&publishedOk);
        QVERIFY(shownOk && publishedOk);
        // The shown value carries the figure's digits, no fewer and none changed.
        QCOMPARE(significantDigits(line->value), significantDigits(published));
        // QCOMPARE on doubles allows for rounding in the last places, so the digit check above is
        // what enforces exactness.
        QCOMPARE(shown, figure);
    }

    // Each constant once, named as physics names it, and both forms of the fine-structure
    // constant agreeing with each other.
    void constantsAreNamedOnceAndAgree()
    {
        const QString both = leftConstantsTable() + rightConstantsTable();
        // Each spelling is checked across both tables at once.
        for (const char* misspelt : {"Avogardo", "Boltzman's", "Plank", "Permitivity"})
            QVERIFY2(!both.contains(QLatin1String(misspelt)), misspelt);
        // A count of one means the constant is not listed twice.
        QCOMPARE(both.count(QStringLiteral("Electron rest mass")), 1);
        QList<TabbedLine> lines = tabbedLines(leftConstantsTable());
        lines += tabbedLines(rightConstantsTable());
        double alpha = 0;
        double inverse = 0;
        for (const TabbedLine& line : lines) {
            if (line.label == QString::fromUtf8("Fine structure \u03b1"))
                alpha = line.value.toDouble();
            if (line.label == QString::fromUtf8("Fine structure 1/\u03b1"))
                inverse = line.value.toDouble();
        }
        QVERIFY(alpha > 0 && inverse > 0);
        // 7.2973525643e-3 × 137.035999177 comes within 1e-10 of 1.
        QVERIFY(std::abs(alpha * inverse - 1) < 1e-10);
        // Faraday's constant is Avogadro's times the elementary charge, exactly as shown.
        QVERIFY(std::abs(6.02214076e23 * 1.602176634e-19 / 96485.33212 - 1) < 1e-10);
    }

    // Each row gives label widths, the tabs after each label and the expected stop; 0 means no
    // stop can line them all up.
    void tabColumnLinesUpEveryLabel_data()
    {
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<int>("stop");
        // A stop distance of 10, for example, works here: floor(5/10)+3, floor(15/10)+2,
        // floor(25/10)+1 and floor(29/10)+1 all equal 3.
        QTest::newRow("three ranks") << QList<qreal>{5, 15, 25, 29} << QList<int>{3, 2, 1, 1} << 3;
        QTest::newRow("tight") << QList<qreal>{40, 51, 101, 103, 150} << QList<int>{3, 2, 2, 1, 1}
                               << 3;
        QTest::newRow("widest label before the first stop")
            << QList<qreal>{30, 50, 70} << QList<int>{2, 2, 1} << 2;
        QTest::newRow("all one tab") << QList<qreal>{10, 20} << QList<int>{1, 1} << 1;
        // floor(20/d)+2 always exceeds floor(10/d)+1, so no distance brings both labels to one
        // stop.
        QTest::newRow("short label with fewer tabs cannot line up")
            << QList<qreal>{10, 20} << QList<int>{1, 2} << 0;
        // Without a tab no label reaches any stop.
        QTest::newRow("no tabs") << QList<qreal>{10} << QList<int>{0} << 0;
    }
    void tabColumnLinesUpEveryLabel()
    {
        QFETCH(QList<qreal>, widths);
        QFETCH(QList<int>, tabs);
        QFETCH(int, stop);
        QList<LabelExtent> labels;
        for (qsizetype i = 0; i < widths.size(); ++i)
            labels.append({widths.at(i), tabs.at(i)});
        // tabColumnFor returns nullopt when no stop fits every label.
        const std::optional<TabColumn> column = tabColumnFor(labels);
        if (stop == 0) {
            QVERIFY(!column);
            return;
        }
        QVERIFY(column);
        QCOMPARE(column->stop, stop);
        for (const LabelExtent& label : labels) {
            // A tab goes to the next stop strictly right of where it starts.
            const int reached = int(std::floor(label.width / column->distance)) + label.tabs;
            QCOMPARE(reached, stop);
        }
    }
};

// No widgets are needed, so the run uses a core application without a GUI.
QTEST_GUILESS_MAIN(TestInfoTexts)
#include "tst_infotexts.moc"
