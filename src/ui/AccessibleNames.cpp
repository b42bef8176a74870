#include "ui/AccessibleNames.h"

#include <QWidget>

namespace crvn
{

QString spokenName(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                spoken += caption[++i];
            continue;
        }
        spoken += caption[i];
    }
    return spoken.simplified();
}

void nameInput(QWidget& input, const QString& caption)
{
    input.setAccessibleName(spokenName(caption));
}

} // namespace crvn
