#pragma once

#include <QString>
#include <Qt>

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

// A left click with the mouse on `widget` (at its centre, or at `pos`): the press gives the
// focus as the desktop does.
void realClick(QWidget* widget);

enum class ScrollBarPart { LineUp, LineDown, PageUp, PageDown };
// A left click on one part of a vertical or horizontal scroll bar, found by its position as
// the style draws it.
bool clickScrollBar(QScrollBar* bar, ScrollBarPart part);

} // namespace crvn::test
