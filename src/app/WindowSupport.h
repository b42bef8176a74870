#pragma once

#include "Twips.h"

#include <QHash>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;
class MDIForm1;

namespace crvn
{

// Where a top-level tool window places itself at load: centred on the main window, shifted
// 830 twips right and 350 down (all twips, screen coordinates).
QPoint toolWindowTopLeft(const twips::Rect& main, int width, int height);

// Gives a top-level tool window its fixed outer size and its place by toolWindowTopLeft.
void placeToolWindow(QWidget& window, const MDIForm1& main, int widthTwips, int heightTwips);

// Makes a top-level window a transient window of the window that owns it (its parent widget):
// the window manager keeps it above its owner and minimises it with it, and it blocks nothing.
// Call before the window is first shown.
void keepAboveOwner(QWidget& window);

// Makes Enter (Return or the keypad's Enter) anywhere inside scope click button, as the default
// button of a window does. Works for top-level windows and for child windows of the main frame.
void installDefaultButton(QWidget& scope, QAbstractButton& button);

// Sends one Tab keystroke to the window's focused control: the focus moves on as Tab moves it.
void sendTab(QWidget& window);

// Makes a box select its whole text when the mouse gives it the focus, as the keyboard's focus
// already does: the click that focuses the box selects everything instead of placing the cursor,
// unless the user drags out a selection of their own.
void selectAllOnMouseFocus(QLineEdit& box);

// Tells whether a key release changed a box's text. A box's text is taken as seen when the box
// gets the focus and whenever the window has acted on it; a release that leaves the text as seen
// (Tab, arrows, Home/End, a modifier, a release that lands in a box after the focus moved) has
// nothing to act on.
class TextChangeGate
{
public:
    // Takes the box's current text as seen.
    void seen(const QLineEdit& box);
    // True when the box's text differs from the text last seen; the new text is then seen.
    bool changed(const QLineEdit& box);

private:
    QHash<const QLineEdit*, QString> m_seen;
};

} // namespace crvn
