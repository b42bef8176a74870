#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace crvn
{

// What a screen reader speaks for a caption: the access-key marks taken out ("&&" stays one
// "&") and the blanks around it trimmed.
QString spokenName(const QString& caption);

// Names an input box after its caption, so that assistive technology can announce it.
void nameInput(QWidget& input, const QString& caption);

// Names the button that clears a box (QLineEdit::setClearButtonEnabled), which has no text.
void nameClearButton(QLineEdit& box, const QString& name);

// Tells a screen reader about a state that shows no control of its own (a list with nothing in
// it): the widget's description becomes text, and a change is announced. An empty text says
// nothing.
void describe(QWidget& widget, const QString& text);

// Makes the program's windows known to assistive technology by what they are: a tool window as a
// dialog, a child window of the main frame by its accessible name, an editable combo box by its
// name rather than its text. Call once the application exists, before the first window.
void installAccessibleRoles();

} // namespace crvn
