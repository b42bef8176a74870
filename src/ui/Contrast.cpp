#include "ui/Contrast.h"

#include <QWidget>

#include <array>
#include <cmath>

namespace crvn
{

namespace
{

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The linear light of each 8-bit channel value, worked out once: the sheet asks for a readable
// colour for every row at every key, and the power function was most of that.
const std::array<double, 256>& linearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[i] = linear(i / 255.0);
        return values;
    }();
    return table;
}

// The colour a share t (0..1) of the way from one colour to another.
QColor mixed(const QColor& from, const QColor& to, double t)
{
    const auto mix = [t](float a, float b) { return float(a + (b - a) * t); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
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
    const QRgb rgb = colour.rgb();
    const auto& table = linearTable();
    return 0.2126 * table[qRed(rgb)] + 0.7152 * table[qGreen(rgb)] + 0.0722 * table[qBlue(rgb)];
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
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const QColor shade = mixed(colour, end, double(step) / kSteps);
        if (contrastRatio(shade, background) >= kChangedContrast)
            return shade;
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
    const QColor text = plainTextOn(colour);
    palette.setColor(QPalette::Active, textOf(background), text);
    palette.setColor(QPalette::Inactive, textOf(background), text);
    // A disabled control stays told apart from an enabled one.
    palette.setColor(QPalette::Disabled, textOf(background), mixed(text, colour, 0.55));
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
