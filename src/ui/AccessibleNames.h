#pragma once

#include <QString>

class QWidget;

namespace crvn
{

// What a screen reader speaks for a caption: the access-key marks taken out ("&&" stays one
// "&") and the blanks around it trimmed.
QString spokenName(const QString& caption);

// Names an input box after its caption, so that assistive technology can announce it.
void nameInput(QWidget& input, const QString& caption);

} // namespace crvn
