/*
 * Holds the converter sheet's arithmetic, free of widgets: the decimal choices and their patterns,
 * the conversion with its fallback to a wider type, the reading of factors and shown flags, the
 * mapping of units to rows, and the twip layout of the sheet and its scrolling rows panel. The
 * only state kept is the decimal list, built once; everything else is computed from the arguments.
 * The layout functions work as a chain: sheetLayout yields the panel's limit, panelTopForScroll
 * and panelTopAfterResize keep the panel's top within that limit, and the scroll values are read
 * back from where the panel stands.
 */
#include "ConverterMath.h"

#include "format/Format.h"

#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace crvn::converter
{

namespace
{

// One entry of the decimal list: the text shown in the list and its number pattern, which is empty
// for the general form.
struct DecimalChoice {
    const char* choice;
    const char* pattern;
};

// The table is kept in list order, because decimalChoices returns these texts in this order and
// decimalPattern looks a pattern up by its text.
constexpr std::array<DecimalChoice, 26> kDecimalChoices = {{
    {"Default", ""},
    {"0", "##,##0"},
    {"1", "##,##0.0"},
    {"Sci 1", "0.0 E-00"},
    {"2", "##,##0.00"},
    {"Sci 2", "0.00 E-00"},
    {"3", "##,##0.000"},
    {"Sci 3", "0.000 E-00"},
    {"4", "##,##0.0000"},
    {"Sci 4", "0.0000 E-00"},
    {"5", "##,##0.00000"},
    {"Sci 5", "0.00000 E-00"},
    {"6", "##,##0.000000"},
    {"Sci 6", "0.000000 E-00"},
    {"7", "##,##0.0000000"},
    {"Sci 7", "0.0000000 E-00"},
    {"8", "##,##0.00000000"},
    {"Sci 8", "0.00000000 E-00"},
    {"9", "##,##0.000000000"},
    {"Sci 9", "0.000000000 E-00"},
    {"10", "##,##0.0000000000"},
    {"Sci 10", "0.0000000000 E-00"},
    {"11", "##,##0.00000000000"},
    {"12", "##,##0.000000000000"},
    {"13", "##,##0.0000000000000"},
    {"14", "##,##0.00000000000000"},
}};

} // namespace

const QStringList& decimalChoices()
{
    // Built from the table on the first call; every later call returns the same list.
    static const QStringList choices = [] {
        QStringList list;
        for (const auto& c : kDecimalChoices)
            list.append(QString::fromLatin1(c.choice));
        return list;
    }();
    return choices;
}

QString decimalPattern(const QString& choice)
{
    for (const auto& c : kDecimalChoices) {
        if (choice == QLatin1String(c.choice))
            return QString::fromLatin1(c.pattern);
    }
    return {};
}

namespace
{

// Zero, or a finite double with all the digits of a double.
bool isNormalOrZero(double x)
{
    // Subnormal values fail this test (they are nonzero but below DBL_MIN), and so do infinities
    // and NaN. The double path is therefore taken only where doubles lose no precision.
    return x == 0 || (std::isfinite(x) && std::fabs(x) >= DBL_MIN);
}

} // namespace

std::optional<double> convertedValue(double rowFactor, long double typed, double editedFactor)
{
    // A zero factor is refused before any arithmetic, so no infinity or NaN from dividing by zero
    // can come out.
    if (editedFactor == 0)
        return std::nullopt;
    const double narrow = double(typed);
    // The double path needs the typed value to fit a double exactly and to be normal or zero. For
    // example, typed 2.5 with a row factor of 1000 and an edited factor of 1 gives a product of
    // 2500 and a result of 2500.
    if (static_cast<long double>(narrow) == typed && isNormalOrZero(narrow)) {
        const double product = rowFactor * narrow;
        const double result = product / editedFactor;
        // The test "result != 0 || product == 0" catches underflow to zero. For example, a product
        // of 1e-300 divided by 1e20 gives 0 in doubles although the product is not 0, so the wide
        // path is taken instead.
        if (isNormalOrZero(product) && isNormalOrZero(result) && (result != 0 || product == 0))
            return result;
    }
    // Here the product and the quotient are formed in long double and rounded to double once.
    // Where long double is wider than double, 1e300 x 1e10 = 1e310 still fits, and dividing by
    // 1e20 gives 1e290.
    const long double product = static_cast<long double>(rowFactor) * typed;
    const double result = double(product / editedFactor);
    // The result is infinite only when the rounded result itself overflows a double.
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<double> usableFactor(const QString& text)
{
    const auto factor = fmt::toStoredNumber(text);
    // Written as !(x > 0) so that zero, negative numbers and a NaN are all refused, since no
    // comparison with NaN is true.
    if (!factor || !(*factor > 0))
        return std::nullopt;
    return factor;
}

FactorFault factorFault(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A blank factor is no fault: the unit then simply has no value.
    if (trimmed.isEmpty() || usableFactor(trimmed))
        return FactorFault::None;
    // The same reading gave a number that usableFactor refused, so that number is not above 0.
    if (fmt::toStoredNumber(trimmed))
        return FactorFault::NotAboveZero;
    // Too-large is tested in both the desktop's locale and the C locale, matching the two forms in
    // which factors are read.
    if (fmt::isTooLargeNumber(trimmed) || fmt::isTooLargeNumber(trimmed, QLocale::c()))
        return FactorFault::TooLarge;
    return FactorFault::NotANumber;
}

ShownFlag readShownFlag(const QString& flagText)
{
    ShownFlag flag;
    // A text that is no number leaves all three fields at their defaults: not numeric, not zero,
    // and no whole number.
    const auto number = fmt::toNumber(flagText);
    if (!number)
        return flag;
    flag.numeric = true;
    flag.zero = *number == 0;
    flag.wholeNumber = fmt::toInteger(flagText);
    return flag;
}

bool unitLeftOut(const ShownFlag& flag, bool configureMode)
{
    // A non-number is left out in both modes, but a 0 only outside configure mode, so configure
    // mode still lists hidden units.
    return !flag.numeric || (flag.zero && !configureMode);
}

std::optional<bool> checkOfFlag(const ShownFlag& flag)
{
    if (flag.wholeNumber == 1)
        return true;
    if (flag.wholeNumber == 0)
        return false;
    return std::nullopt;
}

QString flagOfCheck(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

std::array<int, kRowCount> rowsOfUnits(const std::array<ShownFlag, kRowCount>& flags,
                                       bool configureMode)
{
    // Each unit's row is its index less the number of left-out units before it. For example, flags
    // "1", "0", "1" outside configure mode give rows 0, -1, 1.
    std::array<int, kRowCount> rows{};
    int leftOut = 0;
    for (int i = 0; i < kRowCount; ++i) {
        if (unitLeftOut(flags[i], configureMode)) {
            rows[i] = -1;
            ++leftOut;
        } else {
            rows[i] = i - leftOut;
        }
    }
    return rows;
}

int panelLimit(int scrollHeight)
{
    // With scrollHeight 5000 the limit is 5000 + 520 - 14190 = -8670. With 14100 the sum is 430,
    // so the min keeps the limit at 360.
    return std::min(scrollHeight + kButtonBarHeight - kPanelHeight, kPanelHomeTop);
}

SheetLayout sheetLayout(int mainWidth, int mainHeight)
{
    SheetLayout layout;
    // With a main width of 12000 the sheet's left is (12000 - 7800 - 1800) / 2 = 1200.
    layout.sheetLeft = (mainWidth - kSheetWidth - 1800) / 2;
    // With a main height of 9000 this gives scrollHeight 6950, the button bar's top at 7310 and
    // the strip's top at 7830.
    layout.scrollHeight = mainHeight - 2050;
    layout.buttonBarTop = kScrollTop + layout.scrollHeight;
    layout.stripTop = layout.buttonBarTop + kButtonBarHeight;
    // Continuing that example, max(12735, 7830 + 375) keeps the sheet 12735 tall.
    layout.sheetHeight = std::max(kSheetHeight, layout.stripTop + kStripHeight);
    layout.panelLimit = panelLimit(layout.scrollHeight);
    return layout;
}

int panelTopForScroll(int scrollValue, int limit)
{
    // Scrolling by v lowers the panel's top by v from home, but never past the limit. With limit
    // -8670 and v 9460, the top 360 - 9460 = -9100 becomes -8670.
    return std::max(kPanelHomeTop - scrollValue, limit);
}

int panelTopAfterResize(int currentTop, int limit)
{
    // A top at or beyond the limit snaps to it, so a panel resting on the old limit follows a
    // larger window. Any other top stays where it is.
    return currentTop <= limit ? limit : currentTop;
}

int scrollValueOfPanel(int panelTop)
{
    // The inverse of panelTopForScroll: a top of -8670 gives 9030.
    return std::clamp(kPanelHomeTop - panelTop, 0, kScrollMax);
}

int scrollValueAfterStep(int panelTop, int step)
{
    // For example, a panel at -8670 with a page step of 5415 gives min(9030 + 5415, 9460) = 9460.
    return std::clamp(scrollValueOfPanel(panelTop) + step, 0, kScrollMax);
}

int scrollValueShowingRow(int row, int panelTop, int scrollValue, int buttonBarTop)
{
    const int rowTop = panelTop + kRowHeight * row;
    int value = scrollValue;
    // If the row's top lies above the panel's home top, the scroll value puts that row first, at
    // 285 x row.
    if (rowTop < kPanelHomeTop) {
        value = kRowHeight * row;
    } else if (rowTop + kRowHeight > buttonBarTop) {
        // The value sets the row's bottom on the bar's top, rounded up to whole rows. For example,
        // row 30 with the bar at 7310 wants 360 - (7310 - 8835) = 1885, which rounds up to 1995.
        const int wanted = kPanelHomeTop - (buttonBarTop - kRowHeight * (row + 1));
        value = (wanted + kRowHeight - 1) / kRowHeight * kRowHeight;
    }
    return std::clamp(value, 0, kScrollMax);
}

} // namespace crvn::converter
