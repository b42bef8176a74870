#include "ui/Contrast.h"

#include <QWidget>

#include <cmath>

namespace crvn
{

namespace
{

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QPalette::ColorRole textOf(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Base:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QColor& background)
{
    return contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background);
}

QColor plainTextOn(const QColor& background)
{
    return isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor readableOn(const QColor& colour, const QColor& background)
{
    if (contrastRatio(colour, background) >= kLeastContrast)
        return colour;
    const QColor end = plainTextOn(background);
    const QColor from = colour.toRgb();
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const double t = double(step) / kSteps;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        const QColor mixed = QColor::fromRgbF(float(mix(from.redF(), end.redF())),
                                              float(mix(from.greenF(), end.greenF())),
                                              float(mix(from.blueF(), end.blueF())));
        if (contrastRatio(mixed, background) >= kChangedContrast)
            return mixed;
    }
    return end;
}

QPalette::ColorRole backgroundOf(QPalette::ColorRole text)
{
    switch (text) {
    case QPalette::Text:
        return QPalette::Base;
    case QPalette::ButtonText:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

void setFixedBackground(QWidget& widget, QPalette::ColorRole background, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(background, colour);
    palette.setColor(textOf(background), plainTextOn(colour));
    widget.setPalette(palette);
}

void setMeaningfulText(QWidget& widget, QPalette::ColorRole text, const QColor& colour)
{
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, text, readableOn(colour, palette.color(group, backgroundOf(text))));
    }
    widget.setPalette(palette);
}

} // namespace crvn
