#pragma once

#include "Twips.h"

class QAbstractButton;
class QWidget;
class MDIForm1;

namespace crvn
{

// Where a top-level tool window places itself at load: centred on the main window, shifted
// 830 twips right and 350 down (all twips, screen coordinates).
QPoint toolWindowTopLeft(const twips::Rect& main, int width, int height);

// Gives a top-level tool window its fixed outer size and its place by toolWindowTopLeft.
void placeToolWindow(QWidget& window, const MDIForm1& main, int widthTwips, int heightTwips);

// Makes Enter (Return or the keypad's Enter) anywhere inside scope click button, as the default
// button of a window does. Works for top-level windows and for child windows of the main frame.
void installDefaultButton(QWidget& scope, QAbstractButton& button);

// Sends one Tab keystroke to the window's focused control: the focus moves on as Tab moves it.
void sendTab(QWidget& window);

} // namespace crvn
