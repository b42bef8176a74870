#pragma once

#include "format/Format.h"
#include "ui/Twips.h"

#include <QFont>
#include <QHash>
#include <QMargins>
#include <QString>

#include <functional>

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QMdiSubWindow;
class QWidget;

namespace crvn
{

// A window's place (its frame's top-left corner) and its size, in twips, as the placement rules
// take the main window's.
twips::Rect frameTwips(const QWidget& window);

// The frameTwips of the window that owns a top-level window: its parent's window, the main window
// for every tool window. Empty without a parent.
twips::Rect ownerTwips(const QWidget& window);

// Gives a top-level tool window its fixed outer size and its place by toolWindowTopLeft, on the
// window that owns it (its parent's window).
void placeToolWindow(QWidget& window, int widthTwips, int heightTwips);

// The frame of a small calculator window: its objectName and title, a title bar with a minimise
// and a close button but no maximise, and the font its controls inherit.
void setUpCalculatorWindow(QWidget& window, const QString& name, const QString& title,
                           const QFont& font);

// The group box round a calculator's controls, its caption in bold 13.5 points. Give its controls
// their own weight (designFont with a weight), or they take the caption's.
QGroupBox* calculatorFrame(QWidget* parent, const QString& name, const QString& caption,
                           const QRect& geometry);

// The font the window designs name: Liberation Sans (metric-compatible with the classic Windows
// faces) at a size in points. Without a weight, a control takes its weight from its parent;
// with one, the weight is its own.
QFont designFont(qreal points);
QFont designFont(qreal points, bool bold);

// The objectName of element `index` of a control array: "Conversn(3)".
QString arrayObjectName(const char* name, int index);

// Gives a child window of the main frame its own window flags and keeps them: the frame gives
// every window it takes in its standard title-bar buttons, so the flags are set again whenever
// the window changes parent.
void keepChildWindowFlags(QMdiSubWindow& window, Qt::WindowFlags flags);

// Makes a top-level window a transient window of the window that owns it (its parent widget):
// the window manager keeps it above its owner and minimises it with it, and it blocks nothing.
// Call before the window is first shown.
void keepAboveOwner(QWidget& window);

// Moves a shown top-level window just far enough to lie inside the available area of its screen,
// and cuts a window that may be made smaller to the area when it is larger (fittedInto). Where
// the platform keeps windows' positions to itself, nothing is done.
void fitIntoScreen(QWidget& window);

// The widths of the frame the window manager puts round a top-level window, as far as known.
QMargins frameMargins(const QWidget& window);

// Fits a top-level window into its screen (fitIntoScreen) each time it is shown, and once more
// when the window manager has given it its frame.
void keepInsideScreen(QWidget& window);

// Makes Enter (Return or the keypad's Enter) anywhere inside scope click button, as the default
// button of a window does. Works for top-level windows and for child windows of the main frame.
void installDefaultButton(QWidget& scope, QAbstractButton& button);

// Makes Escape anywhere inside a top-level window close it, as Escape closes a dialog. The
// window's own close rules run (a question about unsaved edits, a clock's save); a popup that is
// open (a combo box's list, a menu) takes the key first and closes alone.
void closeOnEscape(QWidget& window);

// Makes Escape anywhere inside scope click button, the window's Cancel, as in a dialog. Works
// for top-level windows and for child windows of the main frame.
void installCancelButton(QWidget& scope, QAbstractButton& button);

// Whether the platform tells where a top-level window stands. A Wayland compositor places windows
// itself and reports no position, so a window's position there is no place to keep.
bool platformReportsWindowPositions();

// Sends one Tab keystroke to the window's focused control: the focus moves on as Tab moves it.
void sendTab(QWidget& window);

// Makes a box select its whole text when the mouse gives it the focus, as the keyboard's focus
// already does: the click that focuses the box selects everything instead of placing the cursor,
// unless the user drags out a selection of their own.
void selectAllOnMouseFocus(QLineEdit& box);

// Marks a box whose text gives no answer: a red frame, and the note as its tooltip and
// accessible description, so that it is seen and heard; an empty note shows the box as it is.
// Every window marks its boxes through this one function.
void showBoxNote(QWidget& box, const QString& note);

// The note for a number box's text: "Not a number in this desktop's format:" followed by the
// text when typing more cannot make it a number, "Too large a number:" followed by the text for
// a number beyond the largest double, and none for a number or a text on its way to one.
QString numberNote(const QString& text, const QLocale& locale = QLocale());

// The note for a box whose text a calculation reads as given: as numberNote, but once the typing
// is over a text on its way to a number ("-", "1e") is no number either. The empty text has
// none: it is no given.
QString givenNote(const QString& text, const QLocale& locale = QLocale());

// Shows whether a value box holds a number: a text that typing more cannot make a number gets a
// red frame, and the tooltip and accessible description "Not a number in this desktop's format:"
// followed by the text; a number or a text on its way to one shows the box as it is.
void showNumberText(QLineEdit& box, fmt::NumberText kind);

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

// Calls `edited` whenever the user changes the box's text other than with a key: the context
// menu's Paste, Delete or Undo, a drop, the selection pasted with the middle button. A window that
// acts on a key's release has no release for such a change, and would leave its answers standing
// beside a text they no longer answer.
void whenEditedWithoutKey(QLineEdit& box, std::function<void()> edited);

} // namespace crvn
