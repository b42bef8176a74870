#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// Text that reads on light and dark desktops alike. Contrast is the ratio of the relative
// luminances of a text and its background (WCAG 2), from 1:1 (the same colour) to 21:1 (black
// on white).
namespace crvn
{

// No text is shown at less than this contrast against its background.
inline constexpr double kLeastContrast = 3.0;
// A colour that had to be changed to read is changed until it reaches this contrast.
inline constexpr double kChangedContrast = 4.5;

// The relative luminance of a colour: 0 for black, 1 for white.
double relativeLuminance(const QColor& colour);
// The contrast of two colours, the lighter's luminance + 0.05 over the darker's + 0.05.
double contrastRatio(const QColor& a, const QColor& b);
// Whether a text reads better in white than in black on a background.
bool isDark(const QColor& background);
// Plain text on a background: black, or white on a dark one.
QColor plainTextOn(const QColor& background);
// A colour that keeps its meaning on a background: the colour itself when it reaches
// kLeastContrast there, else the colour mixed with white (on a dark background) or black (on a
// light one) just enough to reach kChangedContrast.
QColor readableOn(const QColor& colour, const QColor& background);

// Paints a widget's background role (Window, Base or Button) in a fixed colour and its text
// (WindowText, Text or ButtonText) in the plain text that reads on it; the widget's children
// inherit both.
void setFixedBackground(QWidget& widget, QPalette::ColorRole background, const QColor& colour);
// Gives a widget's text role (WindowText, Text or ButtonText) a colour of meaning, made readable
// on the background that the widget's palette paints it on (Window, Base or Button). The colour
// is made readable again whenever the desktop's palette or theme changes while the program runs.
void setMeaningfulText(QWidget& widget, QPalette::ColorRole text, const QColor& colour);
// Makes every colour of meaning of every widget readable again on the palette the widget has
// now. The program does this by itself after the desktop changes its palette or theme.
void reapplyContrast();
// The background role on which a text role is painted: Window for WindowText, Base for Text,
// Button for ButtonText.
QPalette::ColorRole backgroundOf(QPalette::ColorRole text);

} // namespace crvn
