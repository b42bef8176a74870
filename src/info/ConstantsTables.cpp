#include "ConstantsTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace crvn
{

namespace
{

struct Row {
    const char* label;
    int tabs;
    const char* value;
};

QString tableText(std::initializer_list<Row> rows)
{
    QString text;
    for (const Row& row : rows) {
        text += QString::fromUtf8(row.label);
        text += QString(row.tabs, QLatin1Char('\t'));
        text += QString::fromUtf8(row.value);
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

// CODATA 2022 values in the SI of 2019: the speed of light, Planck's constant, the elementary
// charge, Boltzmann's and Avogadro's constants are exact, and so are the constants formed from
// them alone (Faraday's, the gas constant, the molar volume of an ideal gas). Each value is
// given in the unit its label names.
QString leftConstantsTable()
{
    static const QString text =
        tableText({{"Atomic mass unit (kg)", 1, "1.66053906892E-27"},
                   {"Avogadro's (1/mol)", 2, "6.02214076E23"},
                   {"Bohr radius (m)", 2, "5.29177210544E-11"},
                   {"Boltzmann's (J/K)", 2, "1.380649E-23"},
                   {"Coulomb's const. (N\u00b7m\u00b2/C\u00b2)", 1, "8.9875517862E9"},
                   {"Electron rest mass (kg)", 1, "9.1093837139E-31"},
                   {"Elementary charge (C)", 1, "1.602176634E-19"},
                   {"e", 3, "2.718281828459045"},
                   {"Earth mass (kg)", 2, "5.974E24"},
                   {"Earth equat. radius (m)", 1, "6.378E6"},
                   {"Earth mean radius (m)", 1, "6.371E6"},
                   {"Earth polar radius (m)", 1, "6.357E6"},
                   {"Earth orbital vel 300 km (m/s)", 1, "7726"},
                   {"Euler's", 3, "0.577215664901532"},
                   {"Faraday's constant (C/mol)", 1, "96485.33212"},
                   {"Fine structure \u03b1", 2, "7.2973525643E-3"},
                   {"Fine structure 1/\u03b1", 2, "137.035999177"},
                   {"Gas Constant (J/K mole)", 1, "8.314462618"},
                   {"Gas Volume (m^3/mole)", 1, "2.241396954E-2"}});
    return text;
}

QString rightConstantsTable()
{
    static const QString text = tableText({{"Gravity (cm/sec^2)", 2, "978.039"},
                                           {"Gravity (Nt m^2/kg^2)", 1, "6.67430E-11"},
                                           {"Moon mean radius (m)", 1, "1.738E6"},
                                           {"Moon mass (kg)", 2, "7.348E22"},
                                           {"Neutron rest mass (kg)", 1, "1.67492750056E-27"},
                                           {"Permeability (H/m)", 2, "1.25663706127E-6"},
                                           {"Permittivity (F/m)", 2, "8.8541878188E-12"},
                                           {"Pi", 3, "3.141592653589793"},
                                           {"Planck's (J-sec)", 2, "6.62607015E-34"},
                                           {"Proton rest mass (kg)", 1, "1.67262192595E-27"},
                                           {"Radius of moon (m)", 2, "1.74E+6"},
                                           {"Radius of earth (m)", 2, "6.38E+6"},
                                           {"Rydberg (1/m)", 2, "10973731.568157"},
                                           {"Solar (watts/m^2)", 2, "1340"},
                                           {"Speed of Light in Vac. (m/s)", 1, "299792458"},
                                           {"Speed of Sound (m/sec)", 1, "340.29205"},
                                           {"Std Atmosphere (lb/in^2)", 1, "14.70"},
                                           {"Sun mass (kg)", 2, "1.989E30"},
                                           {"Triple Pt. of Water (K)", 1, "273.16"}});
    return text;
}

QList<TabbedLine> tabbedLines(const QString& table)
{
    QList<TabbedLine> lines;
    qsizetype start = 0;
    for (qsizetype end = table.indexOf(QStringLiteral("\r\n")); end >= 0;
         end = table.indexOf(QStringLiteral("\r\n"), start)) {
        const QString line = table.mid(start, end - start);
        start = end + 2;
        const qsizetype firstTab = line.indexOf(QLatin1Char('\t'));
        if (firstTab < 0) {
            lines.append({line, 0, {}});
            continue;
        }
        qsizetype afterTabs = firstTab;
        while (afterTabs < line.size() && line.at(afterTabs) == QLatin1Char('\t'))
            ++afterTabs;
        lines.append({line.left(firstTab), int(afterTabs - firstTab), line.mid(afterTabs)});
    }
    return lines;
}

std::optional<TabColumn> tabColumnFor(const QList<LabelExtent>& labels)
{
    if (labels.isEmpty())
        return std::nullopt;
    const int mostTabs = std::max_element(labels.begin(), labels.end(), [](auto& a, auto& b) {
                             return a.tabs < b.tabs;
                         })->tabs;
    if (mostTabs < 1)
        return std::nullopt;
    // The labels with the most tabs reach the column with their tabs alone; a label of width w
    // with fewer tabs has to cross k = stop - tabs stops first: k <= w / d < k + 1, that is
    // w / (k + 1) < d <= w / k.
    const int stop = mostTabs;
    qreal above = 0;                                  // d must be greater
    qreal atMost = std::numeric_limits<qreal>::max(); // d must not be greater
    for (const LabelExtent& label : labels) {
        const int crossed = stop - label.tabs;
        above = std::max(above, label.width / (crossed + 1));
        if (crossed > 0)
            atMost = std::min(atMost, label.width / crossed);
    }
    if (!(above < atMost))
        return std::nullopt;
    // With no upper bound, keep a clear margin over the widest label.
    const qreal distance =
        atMost == std::numeric_limits<qreal>::max() ? above * 1.25 : (above + atMost) / 2;
    return TabColumn{distance, stop};
}

} // namespace crvn
