#include "ui/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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

// The colour of meaning a widget asked for, per text role, kept on the widget itself.
QByteArray meaningProperty(QPalette::ColorRole text)
{
    return QByteArrayLiteral("_crvn_meaningful_text_") + QByteArray::number(int(text));
}

constexpr QPalette::ColorRole kTextRoles[] = {QPalette::WindowText, QPalette::Text,
                                              QPalette::ButtonText};

void applyMeaning(QWidget& widget, QPalette::ColorRole text, const QColor& colour)
{
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, text,
                         crvn::readableOn(colour, palette.color(group, crvn::backgroundOf(text))));
    }
    widget.setPalette(palette);
}

// The one listener for the desktop's changes: a new application palette, a new theme, or a
// window given another palette. Every such change of one moment is answered once, when the
// widgets have taken their new palettes.
class ContrastKeeper : public QObject
{
public:
    explicit ContrastKeeper(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::ThemeChange:
            schedule();
            break;
        case QEvent::PaletteChange:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_pending = false;
                crvn::reapplyContrast();
            },
            Qt::QueuedConnection);
    }

    bool m_pending = false;
};

void followDesktopChanges()
{
    static QPointer<ContrastKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new ContrastKeeper(qApp);
    qApp->installEventFilter(keeper);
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
    followDesktopChanges();
}

void setMeaningfulText(QWidget& widget, QPalette::ColorRole text, const QColor& colour)
{
    widget.setProperty(meaningProperty(text), colour);
    applyMeaning(widget, text, colour);
    followDesktopChanges();
}

void reapplyContrast()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        for (const auto text : kTextRoles) {
            // A colour of meaning is worked out again from the colour itself, so that it turns
            // back when a dark desktop turns light.
            if (const QVariant colour = widget->property(meaningProperty(text)); colour.isValid()) {
                applyMeaning(*widget, text, colour.value<QColor>());
                continue;
            }
            // Any other text colour that a window set and that no longer reads on the new
            // background gets the nearest shade of itself that does.
            QPalette palette = widget->palette();
            bool changed = false;
            for (const auto group : {QPalette::Active, QPalette::Inactive}) {
                const QColor ink = palette.color(group, text);
                const QColor background = palette.color(group, backgroundOf(text));
                if (contrastRatio(ink, background) < kLeastContrast) {
                    palette.setColor(group, text, readableOn(ink, background));
                    changed = true;
                }
            }
            if (changed)
                widget->setPalette(palette);
        }
    }
}

} // namespace crvn
