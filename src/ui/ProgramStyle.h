#pragma once

#include <QProxyStyle>

namespace crvn
{

// The desktop's own style, drawing exactly as it does, but for one thing: the arrows of a
// toolbar's overflow button are read from their image files when the button is first drawn, not
// when a toolbar is made. Qt makes that hidden button with every toolbar, and reading an image
// file the first time loads every image format plugin.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes over the style it draws with.
    explicit ProgramStyle(QStyle* style);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style (the desktop's, or the one asked for with -style or
// QT_STYLE_OVERRIDE) a ProgramStyle. Call before the first widget is made.
void installProgramStyle();

} // namespace crvn
