#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QAction;
class QMenu;
class QScrollBar;
class QWidget;

// Keys and clicks delivered as a real keyboard and mouse deliver them. A key's press goes to the
// widget that holds the keyboard focus, and its release to whatever holds the focus once the
// press has been handled: the release of a Tab lands in the next box. A scroll bar is clicked
// at the place on screen where its arrow or its track is drawn.
namespace crvn::test
{

// The widget that a key goes to now: the application's focus widget.
QWidget* keyTarget();

// One key, pressed and released as above. Returns false when no widget holds the focus.
bool realKeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Each character of `text` as one key, pressed and released as above.
bool realKeyClicks(const QString& text);

// Keys that move the cursor or are modifiers alone: Home, End, the four arrows, Page Up and Page
// Down, Shift and Control. None of them changes a box's text.
QList<QKeyCombination> movingKeys();

// How typeInto places the typed text in a box.
enum class Typing {
    Replace, // over the whole old text: Ctrl+A, then Delete, then the keys
    Append,  // after the old text: End, then the keys
    AtClick, // where the click left the cursor (a click that focuses a box selects its text)
};

// Clicks into a box with the mouse (into the text area of a multi-line box), as a user does,
// and types `text` there key by key as above. A click on a window that is not the active one
// makes it active first, as the desktop does. False when the click does not give the box the
// keyboard focus or a key cannot be delivered.
bool typeInto(QWidget* box, const QString& text, Typing how = Typing::Replace);

// Right-clicks the middle of `area` through its window, as the desktop delivers the click, and
// clicks with the mouse the action of the context menu that opens which `pick` returns (none or a
// disabled one: the menu is closed with Escape). True when an action was clicked and the window
// is active again.
bool pickFromContextMenu(QWidget* area, const std::function<QAction*(QMenu&)>& pick);

// Puts `text` on the clipboard, clicks into a box (one line or several), selects its text with
// Ctrl+A and pastes over it with the box's own context menu, picked with the mouse: a change of the
// text that no key release follows. False when the box or the menu's Paste cannot be reached.
bool pasteInto(QWidget* box, const QString& text);

// A left click with the mouse on `widget` (at its centre, or at `pos`): the press gives the
// focus as the desktop does.
void realClick(QWidget* widget);

enum class ScrollBarPart { LineUp, LineDown, PageUp, PageDown };
// A left click on one part of a vertical or horizontal scroll bar, found by its position as
// the style draws it.
bool clickScrollBar(QScrollBar* bar, ScrollBarPart part);

} // namespace crvn::test
