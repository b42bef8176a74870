#include "Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace crvn
{

namespace
{

struct Glyph {
    QString text;
    QColor colour;
};

const std::map<QString, Glyph>& glyphs()
{
    static const std::map<QString, Glyph> g = {
        {QStringLiteral("Area"), {QStringLiteral("m²"), QColor(0x2e, 0x7d, 0x32)}},
        {QStringLiteral("Density"), {QStringLiteral("ρ"), QColor(0x6a, 0x1b, 0x9a)}},
        {QStringLiteral("Energy"), {QStringLiteral("J"), QColor(0xe6, 0x51, 0x00)}},
        {QStringLiteral("Flow"), {QStringLiteral("Q"), QColor(0x02, 0x77, 0xbd)}},
        {QStringLiteral("Force"), {QStringLiteral("N"), QColor(0xc6, 0x28, 0x28)}},
        {QStringLiteral("Length"), {QStringLiteral("m"), QColor(0x28, 0x35, 0x93)}},
        {QStringLiteral("Mass"), {QStringLiteral("kg"), QColor(0x4e, 0x34, 0x2e)}},
        {QStringLiteral("Power"), {QStringLiteral("W"), QColor(0xf9, 0xa8, 0x25)}},
        {QStringLiteral("Pressure"), {QStringLiteral("Pa"), QColor(0x00, 0x83, 0x8f)}},
        {QStringLiteral("Speed"), {QStringLiteral("v"), QColor(0xad, 0x14, 0x57)}},
        {QStringLiteral("Time"), {QStringLiteral("s"), QColor(0x37, 0x47, 0x4f)}},
        {QStringLiteral("Volume"), {QStringLiteral("L"), QColor(0x15, 0x65, 0xc0)}},
        {QStringLiteral("Temperature"), {QStringLiteral("°"), QColor(0xd8, 0x43, 0x15)}},
        {QStringLiteral("dB"), {QStringLiteral("dB"), QColor(0x45, 0x27, 0xa0)}},
        {QStringLiteral("Percentage"), {QStringLiteral("%"), QColor(0x55, 0x8b, 0x2f)}},
        {QStringLiteral("Solution"), {QStringLiteral("c"), QColor(0x00, 0x69, 0x5c)}},
        {QStringLiteral("Loan"), {QStringLiteral("$"), QColor(0x2e, 0x7d, 0x32)}},
        {QStringLiteral("Constants"), {QStringLiteral("π"), QColor(0x28, 0x35, 0x93)}},
        {QStringLiteral("Calculator"), {QStringLiteral("±"), QColor(0x54, 0x6e, 0x7a)}},
        {QStringLiteral("MyClock"), {QStringLiteral("☺"), QColor(0xef, 0x6c, 0x00)}},
        {QStringLiteral("WorldClock"), {QStringLiteral("◷"), QColor(0x01, 0x57, 0x9b)}},
        {QStringLiteral("About"), {QStringLiteral("i"), QColor(0x15, 0x65, 0xc0)}},
        {QStringLiteral("Disclaimer"), {QStringLiteral("!"), QColor(0xb7, 0x1c, 0x1c)}},
        {QStringLiteral("Corvane"), {QStringLiteral("⇄"), QColor(0x00, 0x60, 0x64)}}};
    return g;
}

// Draws a glyph on a rounded tile at whatever size and device pixel ratio is asked for.
class GlyphIconEngine : public QIconEngine
{
public:
    explicit GlyphIconEngine(Glyph glyph) : m_glyph(std::move(glyph)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QColor tile = m_glyph.colour;
        if (mode == QIcon::Disabled)
            tile = QColor(160, 160, 160);
        const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
        painter->fillPath(path, tile);
        QFont font = painter->font();
        font.setBold(true);
        const int len = int(m_glyph.text.size());
        font.setPixelSize(std::max(4, int(r.height() * (len > 1 ? 0.5 : 0.7))));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(r, Qt::AlignCenter, m_glyph.text);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(m_glyph); }

private:
    Glyph m_glyph;
};

} // namespace

QIcon toolbarIcon(const QString& key)
{
    const auto it = glyphs().find(key);
    if (it == glyphs().end())
        return {};
    return QIcon(new GlyphIconEngine(it->second));
}

QIcon applicationIcon()
{
    return toolbarIcon(QStringLiteral("Corvane"));
}

} // namespace crvn
