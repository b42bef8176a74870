// The texts of the information windows without a window: the version line and read-me header
// taken from the executable's date, and the two tables of physical constants with the tab
// column that lines up their values.

#include "info/BuildDate.h"
#include "info/ConstantsTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace crvn;

namespace
{

// The tables as bytes (UTF-8), written out independently of the program's own table.
const char* const kLeftTable = "Atomic mass unit (kg)\t1.660531E-27\r\n"
                               "Avogardo's (1/kmole)\t6.022045E26\r\n"
                               "Bohr radius (m)\t\t5.2917706E-11\r\n"
                               "Boltzman's (J/K)\t\t1.380662E-23\r\n"
                               "Coulomb's const. (N\xC2\xB7m\xC2\xB2/C\xC2\xB2)\t9.0E+9\r\n"
                               "Electron rest mass (g)\t9.1093897E-28\r\n"
                               "Electronic charge (C)\t1.60217733E-19\r\n"
                               "e\t\t\t2.718281828459045\r\n"
                               "Earth mass (kg)\t\t5.974E24\r\n"
                               "Earth equat. radius (m)\t6.378E6\r\n"
                               "Earth mean radius (m)\t6.371E6\r\n"
                               "Earth polar radius (m)\t6.357E6\r\n"
                               "Earth orbital vel 300 km (m/s)\t7726\r\n"
                               "Electron rest mass (kg)\t9.109534E-31\r\n"
                               "Euler's\t\t\t0.577215664901532\r\n"
                               "Faraday's constant (C/mol)\t9.6464560E4\r\n"
                               "Fine Structure\t\t137.035963\r\n"
                               "Gas Constant (J/K mole)\t8.31441\r\n"
                               "Gas Volume (m^3/mole)\t2.241383E-2\r\n";

const char* const kRightTable = "Gravity (cm/sec^2)\t\t978.039\r\n"
                                "Gravity (Nt m^2/kg^2)\t6.6732E-11\r\n"
                                "Moon mean radius (m)\t1.738E6\r\n"
                                "Moon mass (kg)\t\t7.348E22\r\n"
                                "Neutron rest mass (kg)\t1.674920E-27\r\n"
                                "Permeability (henry/m)\t1.26E-6\r\n"
                                "Permitivity\t\t\t8.85E-12\r\n"
                                "Pi\t\t\t3.141592653589793\r\n"
                                "Plank's (J-sec)\t\t6.6260755E-34\r\n"
                                "Proton rest mass (g)\t\t1.672614E-24\r\n"
                                "Radius of moon (m)\t\t1.74E+6\r\n"
                                "Radius of earth (m)\t\t6.38E+6\r\n"
                                "Rydberg  (/meter)\t\t1.097373177E7\r\n"
                                "Solar (watts/m^2)\t\t1340\r\n"
                                "Speed of Light in Vac. (m/s)\t2.9979245620E8\r\n"
                                "Speed of Sound (m/sec)\t340.29205\r\n"
                                "Std Atmosphere (lb/in^2)\t14.70\r\n"
                                "Sun mass (kg)\t\t1.989E30\r\n"
                                "Triple Pt. of Water (K)\t273.16\r\n";

} // namespace

class TestInfoTexts : public QObject
{
    Q_OBJECT

    // Writes an empty file whose last-modification time is the moment given.
    static QString fileModifiedAt(const QTemporaryDir& dir, const QDateTime& moment)
    {
        const QString path = dir.filePath(QStringLiteral("Crvnw"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setFileTime(moment, QFileDevice::FileModificationTime))
            return {};
        return path;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    void versionLineFollowsTheFileDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("header");
        QTest::newRow("release day") << "en_US" << QDateTime(QDate(2001, 8, 4), QTime(14, 30))
                                     << "Version 4.00, (August 4, 2001)"
                                     << "Corvane 2002, Version 4.00, (August 4, 2001)";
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
        QCOMPARE(versionLine(missing), std::nullopt);
        QCOMPARE(readmeHeader(missing), QStringLiteral("Corvane 2002, Version 4.00"));
        // A folder under that name is not the executable either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Crvnw")));
        QCOMPARE(versionLine(missing), std::nullopt);
    }

    void tablesAreExact()
    {
        QCOMPARE(leftConstantsTable().toUtf8(), QByteArray(kLeftTable));
        QCOMPARE(rightConstantsTable().toUtf8(), QByteArray(kRightTable));
        QCOMPARE(tabbedLines(leftConstantsTable()).size(), 19);
        QCOMPARE(tabbedLines(rightConstantsTable()).size(), 19);
        QCOMPARE(
            tabbedLines(rightConstantsTable()).at(12),
            (TabbedLine{QStringLiteral("Rydberg  (/meter)"), 2, QStringLiteral("1.097373177E7")}));
    }

    void tabColumnLinesUpEveryLabel_data()
    {
        QTest::addColumn<QList<qreal>>("widths");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<int>("stop");
        QTest::newRow("three ranks") << QList<qreal>{5, 15, 25, 29} << QList<int>{3, 2, 1, 1} << 3;
        QTest::newRow("tight") << QList<qreal>{40, 51, 101, 103, 150} << QList<int>{3, 2, 2, 1, 1}
                               << 3;
        QTest::newRow("widest label before the first stop")
            << QList<qreal>{30, 50, 70} << QList<int>{2, 2, 1} << 2;
        QTest::newRow("all one tab") << QList<qreal>{10, 20} << QList<int>{1, 1} << 1;
        QTest::newRow("short label with fewer tabs cannot line up")
            << QList<qreal>{10, 20} << QList<int>{1, 2} << 0;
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

QTEST_GUILESS_MAIN(TestInfoTexts)
#include "tst_infotexts.moc"
