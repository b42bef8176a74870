#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Rules of the converter sheet that need no widget: the decimal choices and their number
// patterns, the conversion formula, which row each unit stands in, and the sheet's layout
// arithmetic (all positions in twips).
namespace crvn::converter
{

constexpr int kRowCount = 49;
constexpr int kRowHeight = 285;

constexpr int kSheetWidth = 7800;
constexpr int kSheetHeight = 12735;
constexpr int kPanelHomeTop = 360; // the rows panel's top when scrolled to the start
constexpr int kPanelHeight = 14190;
constexpr int kScrollTop = 360;
constexpr int kButtonBarHeight = 520;
constexpr int kStripHeight = 375;
constexpr int kScrollMax = 9460;
constexpr int kScrollLineStep = kRowHeight;
constexpr int kScrollPageStep = 19 * kRowHeight;

// The entries of the "Decimal" list, in list order.
const QStringList& decimalChoices();

// The number pattern of a decimal choice, matched exactly (case and blanks count); any text that
// is not a choice, "Default" included, gives the empty pattern (the general form).
QString decimalPattern(const QString& choice);

// factor(row) x typed / factor(edited), the product formed first. Nothing when the edited row's
// factor is 0 or the result is too large for a double. Where the product alone would overflow
// (1e300 x 1e10 / 1e20) or the numbers lie below the normal doubles (1e-320 / 0.001), it is
// formed in a wider type and rounded once, so that a result is empty only when it overflows
// itself, and one below the normal doubles is the double nearest to it (1e-317, not the
// 9.99988867182683E-318 that doubles make of it). Every other result is the doubles' own.
std::optional<double> convertedValue(double rowFactor, long double typed, double editedFactor);

// A factor that the sheet converts with: a finite number above 0, read as stored factors are read
// (the plain form first, then the desktop's). Nothing for a blank factor, a text that is no
// number, 0, a negative number or one too large for a double.
std::optional<double> usableFactor(const QString& text);

// What keeps a factor from being stored: nothing for a blank factor (the unit has no value) or a
// usable one.
enum class FactorFault { None, NotANumber, NotAboveZero, TooLarge };
FactorFault factorFault(const QString& text);

// The shown flag of a unit record as the sheet reads it.
struct ShownFlag {
    bool numeric = false;           // the flag text converts to a number
    bool zero = false;              // ... and that number is 0
    std::optional<int> wholeNumber; // the flag rounded to a whole number
};
ShownFlag readShownFlag(const QString& flagText);

// Whether a unit is left out of the sheet: a flag of 0 outside configure mode, or a flag that
// is not a number in either mode.
bool unitLeftOut(const ShownFlag& flag, bool configureMode);

// The check box state a flag gives (true = checked), or nothing when the flag is neither 1 nor 0
// as a whole number.
std::optional<bool> checkOfFlag(const ShownFlag& flag);

// The flag written for a row's check box.
QString flagOfCheck(bool checked);

// Row of each unit: units left out get -1, and each later unit moves up one row.
std::array<int, kRowCount> rowsOfUnits(const std::array<ShownFlag, kRowCount>& flags,
                                       bool configureMode);

// Where the main window's size puts the sheet's parts.
struct SheetLayout {
    int sheetLeft = 0;
    int scrollHeight = 0;
    int buttonBarTop = 0;
    int stripTop = 0;
    int sheetHeight = 0; // tall enough to hold the strip below the button bar
    int panelLimit = 0;  // the lowest top the rows panel may take
};
SheetLayout sheetLayout(int mainWidth, int mainHeight);

// The rows panel's lowest top: its last row just above the button bar. When every row fits, the
// panel stays at its home top instead of dropping below the title row.
int panelLimit(int scrollHeight);

// The rows panel's top for a scroll value.
int panelTopForScroll(int scrollValue, int limit);

// The rows panel's top after a resize moved the limit.
int panelTopAfterResize(int currentTop, int limit);

// The scroll value where the rows stand: behind the bar's own value once the rows have reached
// their limit, or after a resize moved the limit.
int scrollValueOfPanel(int panelTop);

// The scroll value after a line or page step (step in twips, negative upwards), taken from
// where the rows stand rather than from the bar's value.
int scrollValueAfterStep(int panelTop, int step);

// The scroll value that brings row into the band between the title row and the button bar,
// given the panel's current top; the value unchanged when the row is already in sight.
int scrollValueShowingRow(int row, int panelTop, int scrollValue, int buttonBarTop);

} // namespace crvn::converter
