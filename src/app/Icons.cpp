/*
 * Draws every toolbar icon and the program's own icon in code rather than from image files. A
 * table maps each button key to a tile colour and a pictogram function, which draws white shapes
 * on a 24 × 24 grid. `toolbarIcon` and `applicationIcon` wrap a design in `PictogramIconEngine`.
 * That engine paints a rounded coloured tile, scales the painter so the grid fills it, then runs
 * the pictogram. Pixmaps are drawn on request at any size; only an engine given a list of sizes
 * keeps each drawn pixmap for reuse.
 */
#include "Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace crvn
{

namespace
{

// A pictogram is drawn in white on a 24 × 24 grid; the engine scales the grid to the icon.
using Pictogram = std::function<void(QPainter&)>;

// One icon's look: the tile behind the pictogram and the function that draws on it; each engine
// holds its own copy.
struct IconDesign {
    QColor tile;
    Pictogram draw;
};

// Round caps and joins keep stroke ends soft at every scale; the width is in grid units, because
// the painter is already scaled when pictograms run.
QPen line(qreal width = 2.0)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// `strokePath` draws only the outline with this pen, whatever brush the painter holds, so a
// pictogram's earlier `setBrush` never fills these paths.
void stroke(QPainter& p, const QPainterPath& path, qreal width = 2.0)
{
    p.strokePath(path, line(width));
}

void text(QPainter& p, const QRectF& box, const QString& s, int size)
{
    // The painter is scaled, so the size is in grid units.
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size on a scaled painter is a share of the grid: 14 here is 14/24 of the tile's
    // height. The pen and font stay set on the painter until `paint` restores it.
    font.setPixelSize(size);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, s);
}

// Needs at least one point, since the first is dereferenced without a check; closed adds the
// segment from the last point back to the first.
QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    if (closed)
        path.closeSubpath();
    return path;
}

void area(QPainter& p)
{
    // A floor plan: a square with a grid, its corner marked.
    QPainterPath outline;
    outline.addRect(QRectF(5, 5, 14, 14));
    // The shaded quarter goes down before the outline and grid lines, so the strokes sit on top of
    // it.
    p.fillRect(QRectF(5, 12, 7, 7), QColor(255, 255, 255, 150));
    stroke(p, outline);
    stroke(p, polyline({{12, 5}, {12, 19}}), 1.2);
    stroke(p, polyline({{5, 12}, {19, 12}}), 1.2);
}

void density(QPainter& p)
{
    // A solid block: a cube with a shaded top.
    const QPainterPath top = polyline({{4, 8}, {12, 4}, {20, 8}, {12, 12}}, true);
    // The top face is filled first, so the cube's outline and inner edges are drawn over its
    // half-transparent shading.
    p.fillPath(top, QColor(255, 255, 255, 170));
    stroke(p, polyline({{4, 8}, {12, 4}, {20, 8}, {20, 17}, {12, 21}, {4, 17}}, true));
    stroke(p, polyline({{4, 8}, {12, 12}, {20, 8}}), 1.6);
    stroke(p, polyline({{12, 12}, {12, 21}}), 1.6);
}

void energy(QPainter& p)
{
    // A lightning bolt.
    p.fillPath(
        polyline({{14, 2.5}, {5.5, 13.5}, {11.5, 13.5}, {9.5, 21.5}, {18.5, 10}, {12.5, 10}}, true),
        Qt::white);
}

void flow(QPainter& p)
{
    // Waves running to the right into an arrow.
    for (const qreal y : {8.0, 13.0, 18.0}) {
        QPainterPath wave;
        wave.moveTo(3, y);
        // Each cubic spans 8 units with control points 3 above and 3 below the line, making one
        // S-curve. Two of them run from x 3 to x 17, where the arrowhead begins.
        wave.cubicTo(6, y - 3, 8, y + 3, 11, y);
        wave.cubicTo(13, y - 3, 15, y + 3, 17, y);
        stroke(p, wave, 1.8);
    }
    p.fillPath(polyline({{17, 7}, {22, 13}, {17, 19}}, true), Qt::white);
}

void force(QPainter& p)
{
    // An arrow pushing against a wall.
    stroke(p, polyline({{3, 12}, {13, 12}}), 3);
    p.fillPath(polyline({{12, 6.5}, {18, 12}, {12, 17.5}}, true), Qt::white);
    stroke(p, polyline({{20.5, 4}, {20.5, 20}}), 2.4);
}

void length(QPainter& p)
{
    // A ruler with its scale.
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 8, 19, 8), 1, 1);
    stroke(p, body, 1.8);
    for (int i = 0; i <= 6; ++i) {
        // A step of 2.33 puts the seven ticks from x 5 to about 19, inside the ruler body (2.5 to
        // 21.5). Even ticks reach down to 12.5, odd ones only to 10.5.
        const qreal x = 5 + i * 2.33;
        stroke(p, polyline({{x, 8}, {x, i % 2 == 0 ? 12.5 : 10.5}}), 1.2);
    }
}

void mass(QPainter& p)
{
    // A weight with its handle.
    QPainterPath handle;
    handle.addEllipse(QPointF(12, 6), 3, 2.6);
    stroke(p, handle, 1.8);
    p.fillPath(polyline({{7, 9}, {17, 9}, {20.5, 21}, {3.5, 21}}, true), Qt::white);
}

void power(QPainter& p)
{
    // A light bulb.
    QPainterPath bulb;
    bulb.moveTo(9, 15.5);
    bulb.cubicTo(4, 12, 5.5, 3, 12, 3);
    bulb.cubicTo(18.5, 3, 20, 12, 15, 15.5);
    bulb.closeSubpath();
    p.fillPath(bulb, Qt::white);
    stroke(p, polyline({{9.5, 18}, {14.5, 18}}), 1.8);
    stroke(p, polyline({{10.5, 21}, {13.5, 21}}), 1.8);
}

// Qt's angles run counterclockwise from three o'clock, so an arc from 200° with a sweep of −220°
// passes over the top to −20°. That leaves the dial open at the bottom, where `pressure` adds its
// pipe.
void gauge(QPainter& p, qreal needleDegrees)
{
    QPainterPath dial;
    dial.arcMoveTo(QRectF(3, 4, 18, 18), 200);
    dial.arcTo(QRectF(3, 4, 18, 18), 200, -220);
    stroke(p, dial);
    // The needle angle is also counterclockwise from the right; y is negated because screen y
    // grows downward. For 50°, the tip lies at (12 + 4.5, 13 − 5.36), up and to the right.
    const qreal a = needleDegrees * std::numbers::pi / 180.0;
    const QPointF centre(12, 13);
    stroke(p, polyline({centre, centre + QPointF(7 * std::cos(a), -7 * std::sin(a))}), 2.2);
    // Pen and brush set here stay set for the rest of the pictogram; `paint`'s save and restore
    // keep them from reaching the caller's painter.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 1.8, 1.8);
}

void pressure(QPainter& p)
{
    // A pressure gauge on its pipe.
    gauge(p, 50);
    stroke(p, polyline({{12, 20}, {12, 22.5}}), 2.4);
}

void speed(QPainter& p)
{
    // Speed lines behind a double chevron.
    stroke(p, polyline({{2.5, 8}, {7, 8}}), 1.6);
    stroke(p, polyline({{1.5, 12}, {6.5, 12}}), 1.6);
    stroke(p, polyline({{2.5, 16}, {7, 16}}), 1.6);
    stroke(p, polyline({{9, 5.5}, {15, 12}, {9, 18.5}}), 2.6);
    stroke(p, polyline({{15, 5.5}, {21, 12}, {15, 18.5}}), 2.6);
}

void time(QPainter& p)
{
    // An hourglass.
    stroke(p, polyline({{6, 3}, {18, 3}}), 2);
    stroke(p, polyline({{6, 21}, {18, 21}}), 2);
    // The two sides meet at the centre (12, 12), forming the waist; the filled triangles below and
    // above stand for the sand.
    stroke(p, polyline({{7.5, 3}, {7.5, 6}, {12, 12}, {7.5, 18}, {7.5, 21}}), 1.6);
    stroke(p, polyline({{16.5, 3}, {16.5, 6}, {12, 12}, {16.5, 18}, {16.5, 21}}), 1.6);
    p.fillPath(polyline({{9, 20}, {12, 16}, {15, 20}}, true), Qt::white);
    p.fillPath(polyline({{9.5, 7}, {14.5, 7}, {12, 10}}, true), Qt::white);
}

void volume(QPainter& p)
{
    // A measuring beaker, partly filled.
    p.fillRect(QRectF(6.5, 12, 11, 8.5), QColor(255, 255, 255, 170));
    stroke(p, polyline({{4.5, 3.5}, {6.5, 5}, {6.5, 20.5}, {17.5, 20.5}, {17.5, 3.5}}), 1.8);
    for (const qreal y : {8.0, 12.0, 16.0})
        stroke(p, polyline({{13.5, y}, {17.5, y}}), 1.2);
}

void temperature(QPainter& p)
{
    // A thermometer.
    QPainterPath tube;
    tube.addRoundedRect(QRectF(9.5, 2.5, 5, 14), 2.5, 2.5);
    stroke(p, tube, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bulb (radius 4 around y 17.5) and the 2-unit column from y 7 to 17 overlap, so they read
    // as one white shape.
    p.drawEllipse(QPointF(12, 17.5), 4, 4);
    p.fillRect(QRectF(11, 7, 2, 10), Qt::white);
    for (const qreal y : {5.5, 8.5, 11.5})
        stroke(p, polyline({{16, y}, {18, y}}), 1.2);
}

void decibel(QPainter& p)
{
    // A loudspeaker with sound waves.
    p.fillPath(polyline({{3, 9.5}, {7, 9.5}, {12, 5}, {12, 19}, {7, 14.5}, {3, 14.5}}, true),
               Qt::white);
    // Arcs around the speaker's front (12, 12) with radii 4 and 7.5, each from −45° to +45°, so
    // both open to the right.
    for (const qreal r : {4.0, 7.5}) {
        QPainterPath wave;
        const QRectF box(12 - r, 12 - r, 2 * r, 2 * r);
        wave.arcMoveTo(box, -45);
        wave.arcTo(box, -45, 90);
        stroke(p, wave, 1.8);
    }
}

void percentage(QPainter& p)
{
    // A percent sign.
    QPainterPath rings;
    rings.addEllipse(QPointF(7, 7), 3, 3);
    rings.addEllipse(QPointF(17, 17), 3, 3);
    stroke(p, rings, 2);
    stroke(p, polyline({{18.5, 4.5}, {5.5, 19.5}}), 2.2);
}

void solution(QPainter& p)
{
    // A conical flask with liquid.
    p.fillPath(polyline({{7.2, 15}, {16.8, 15}, {19.5, 20.5}, {4.5, 20.5}}, true),
               QColor(255, 255, 255, 170));
    stroke(p, polyline({{9.5, 3}, {9.5, 9}, {4, 20.5}, {20, 20.5}, {14.5, 9}, {14.5, 3}}), 1.8);
    stroke(p, polyline({{8, 3}, {16, 3}}), 1.8);
}

void loan(QPainter& p)
{
    // A dollar coin.
    QPainterPath coin;
    coin.addEllipse(QPointF(12, 12), 9, 9);
    p.fillPath(coin, QColor(255, 255, 255, 60));
    stroke(p, coin, 1.8);
    text(p, QRectF(4, 3.5, 16, 17), QStringLiteral("$"), 14);
}

void constants(QPainter& p)
{
    // Pi.
    stroke(p, polyline({{4, 7}, {20, 6}}), 2.4);
    QPainterPath leftLeg;
    leftLeg.moveTo(9, 6.8);
    leftLeg.cubicTo(9, 13, 8, 17, 6, 20);
    stroke(p, leftLeg, 2.4);
    QPainterPath rightLeg;
    rightLeg.moveTo(15.5, 6.4);
    rightLeg.cubicTo(15, 12, 15, 19, 19, 19.5);
    stroke(p, rightLeg, 2.4);
}

void calculator(QPainter& p)
{
    // A pocket calculator: display and keys.
    QPainterPath body;
    body.addRoundedRect(QRectF(5, 2.5, 14, 19), 1.8, 1.8);
    stroke(p, body, 1.6);
    p.fillRect(QRectF(7.5, 5, 9, 3.5), Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(7.5 + col * 3.3, 10.5 + row * 3.5, 2.2, 2.2), Qt::white);
}

void clockFace(QPainter& p, const QPointF& centre, qreal r)
{
    QPainterPath face;
    face.addEllipse(centre, r, r);
    stroke(p, face, 1.8);
    // The long hand points straight up at 0.62 of the radius; the short one points to the lower
    // right.
    stroke(p, polyline({centre, centre + QPointF(0, -r * 0.62)}), 1.8);
    stroke(p, polyline({centre, centre + QPointF(r * 0.48, r * 0.3)}), 1.8);
}

void myClock(QPainter& p)
{
    // An alarm clock: a face with two bells.
    clockFace(p, QPointF(12, 13), 8);
    QPainterPath bells;
    // Each bell is an arc of 135° closed by its chord. The left one runs from 45° to 180°, the
    // right one from 0° to 135°, mirroring it over the face.
    bells.arcMoveTo(QRectF(2, 2, 7, 7), 45);
    bells.arcTo(QRectF(2, 2, 7, 7), 45, 135);
    bells.closeSubpath();
    bells.arcMoveTo(QRectF(15, 2, 7, 7), 0);
    bells.arcTo(QRectF(15, 2, 7, 7), 0, 135);
    bells.closeSubpath();
    p.fillPath(bells, Qt::white);
}

void worldClock(QPainter& p)
{
    // A globe with meridians and parallels.
    QPainterPath globe;
    globe.addEllipse(QPointF(12, 12), 9, 9);
    stroke(p, globe, 1.8);
    QPainterPath meridian;
    meridian.addEllipse(QPointF(12, 12), 4, 9);
    stroke(p, meridian, 1.3);
    stroke(p, polyline({{12, 3}, {12, 21}}), 1.3);
    stroke(p, polyline({{3, 12}, {21, 12}}), 1.3);
    stroke(p, polyline({{4.5, 7.5}, {19.5, 7.5}}), 1.1);
    stroke(p, polyline({{4.5, 16.5}, {19.5, 16.5}}), 1.1);
}

void about(QPainter& p)
{
    // Information: an "i" in a ring.
    QPainterPath ring;
    ring.addEllipse(QPointF(12, 12), 9, 9);
    stroke(p, ring, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7.5), 1.5, 1.5);
    stroke(p, polyline({{12, 11}, {12, 17.5}}), 2.6);
}

void disclaimer(QPainter& p)
{
    // A warning sign.
    stroke(p, polyline({{12, 3}, {21.5, 20}, {2.5, 20}}, true), 1.8);
    stroke(p, polyline({{12, 8.5}, {12, 13.5}}), 2.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 16.8), 1.3, 1.3);
}

void find(QPainter& p)
{
    // A magnifying glass.
    QPainterPath lens;
    lens.addEllipse(QPointF(10, 10), 6, 6);
    p.fillPath(lens, QColor(255, 255, 255, 60));
    stroke(p, lens, 2.2);
    stroke(p, polyline({{14.5, 14.5}, {20.5, 20.5}}), 3.2);
}

void program(QPainter& p)
{
    // Two opposed arrows: converting one way and back.
    const qreal w = 5.0 * 24 / 64;
    const auto at = [](qreal x, qreal y) { return QPointF(x * 24 / 64, y * 24 / 64); };
    stroke(p, polyline({at(14, 24), at(48, 24)}), w);
    stroke(p, polyline({at(40, 15), at(49, 24), at(40, 33)}), w);
    stroke(p, polyline({at(50, 40), at(16, 40)}), w);
    stroke(p, polyline({at(24, 31), at(15, 40), at(24, 49)}), w);
}

// Built on the first call and shared afterwards. Keys are matched exactly, case included, so "dB"
// and "DB" differ.
const std::map<QString, IconDesign>& designs()
{
    static const std::map<QString, IconDesign> d = {
        {QStringLiteral("Area"), {QColor(0x2e, 0x7d, 0x32), area}},
        {QStringLiteral("Density"), {QColor(0x6a, 0x1b, 0x9a), density}},
        {QStringLiteral("Energy"), {QColor(0xe6, 0x51, 0x00), energy}},
        {QStringLiteral("Flow"), {QColor(0x02, 0x77, 0xbd), flow}},
        {QStringLiteral("Force"), {QColor(0xc6, 0x28, 0x28), force}},
        {QStringLiteral("Length"), {QColor(0x28, 0x35, 0x93), length}},
        {QStringLiteral("Mass"), {QColor(0x4e, 0x34, 0x2e), mass}},
        {QStringLiteral("Power"), {QColor(0xf5, 0x7f, 0x17), power}},
        {QStringLiteral("Pressure"), {QColor(0x00, 0x83, 0x8f), pressure}},
        {QStringLiteral("Speed"), {QColor(0xad, 0x14, 0x57), speed}},
        {QStringLiteral("Time"), {QColor(0x37, 0x47, 0x4f), time}},
        {QStringLiteral("Volume"), {QColor(0x15, 0x65, 0xc0), volume}},
        {QStringLiteral("Temperature"), {QColor(0xd8, 0x43, 0x15), temperature}},
        {QStringLiteral("dB"), {QColor(0x45, 0x27, 0xa0), decibel}},
        {QStringLiteral("Percentage"), {QColor(0x55, 0x8b, 0x2f), percentage}},
        {QStringLiteral("Solution"), {QColor(0x00, 0x69, 0x5c), solution}},
        {QStringLiteral("Loan"), {QColor(0x2e, 0x7d, 0x32), loan}},
        {QStringLiteral("Constants"), {QColor(0x28, 0x35, 0x93), constants}},
        {QStringLiteral("Calculator"), {QColor(0x54, 0x6e, 0x7a), calculator}},
        {QStringLiteral("MyClock"), {QColor(0xef, 0x6c, 0x00), myClock}},
        {QStringLiteral("WorldClock"), {QColor(0x01, 0x57, 0x9b), worldClock}},
        {QStringLiteral("About"), {QColor(0x15, 0x65, 0xc0), about}},
        {QStringLiteral("Disclaimer"), {QColor(0xb7, 0x1c, 0x1c), disclaimer}},
        {QStringLiteral("Find"), {QColor(0x42, 0x42, 0x42), find}},
        {QStringLiteral("Corvane"), {QColor(0x00, 0x60, 0x64), program}}};
    return d;
}

// Draws a pictogram on a rounded tile at whatever size and device pixel ratio is asked for.
class PictogramIconEngine : public QIconEngine
{
public:
    // sizes: the sizes it says it has, for those who ask (the window manager's icon); none means
    // any size.
    explicit PictogramIconEngine(IconDesign design, QList<QSize> sizes = {})
        : m_design(std::move(design)), m_sizes(std::move(sizes))
    {
    }

    // Save and restore keep the render hints, transform, pen and brush set below, and by any
    // pictogram, off the caller's painter. A disabled icon gets a flat grey tile; an active or
    // selected one is 15% lighter. The state argument is not used.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        QColor tile = m_design.tile;
        if (mode == QIcon::Disabled)
            tile = QColor(160, 160, 160);
        else if (mode == QIcon::Active || mode == QIcon::Selected)
            tile = tile.lighter(115);
        // The tile is the largest square centred in the rect: a 32 × 24 rect gives a side of 24,
        // offset 4 to the right.
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - side) / 2.0,
                            rect.y() + (rect.height() - side) / 2.0, side, side);
        QPainterPath path;
        // A half-pixel inset keeps the antialiased edge inside the square; the corner radius is
        // 18% of the side.
        const QRectF r = square.adjusted(0.5, 0.5, -0.5, -0.5);
        path.addRoundedRect(r, r.width() * 0.18, r.height() * 0.18);
        painter->fillPath(path, tile);
        // Translating first, then scaling by side/24, maps grid point (24, 24) to the square's far
        // corner. At 48 pixels the factor is 2.
        painter->translate(square.topLeft());
        painter->scale(side / 24.0, side / 24.0);
        m_design.draw(*painter);
        painter->restore();
    }

    // The cache key is size and mode, not state, found by a linear search. It grows with each new
    // pair and is never emptied. An engine without sizes draws afresh on every call.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // An icon of given sizes is drawn once at each: Qt hands a window's icon to the window
        // manager twice as the window is made.
        if (!m_sizes.isEmpty()) {
            const auto key = std::pair(size, mode);
            const auto it = std::find_if(m_drawn.begin(), m_drawn.end(),
                                         [&](const auto& drawn) { return drawn.first == key; });
            if (it != m_drawn.end())
                return it->second;
            m_drawn.emplace_back(key, drawnPixmap(size, mode, state));
            return m_drawn.back().second;
        }
        return drawnPixmap(size, mode, state);
    }

    // The size asked for is already in device pixels; the scale only labels the result.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // The pixmap keeps the full requested size in device pixels; the ratio only makes Qt show
        // it smaller. For example, 48 pixels at scale 2 shows as 24 logical pixels.
        QPixmap pm = pixmap(size, mode, state);
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    // The same list is returned for every mode and state; it is empty for toolbar icons.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }

    // The copy gets the same design and sizes, but starts with an empty cache.
    QIconEngine* clone() const override { return new PictogramIconEngine(m_design, m_sizes); }

private:
    QPixmap drawnPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
    {
        QPixmap pm(size);
        // The transparent fill keeps the pixmap clear outside the rounded tile's corners.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    IconDesign m_design;
    QList<QSize> m_sizes;
    // Pixmaps already drawn, each with the size and mode it was drawn for; used only when
    // `m_sizes` is not empty.
    std::vector<std::pair<std::pair<QSize, QIcon::Mode>, QPixmap>> m_drawn;
};

} // namespace

// An unknown key gives a null icon. Each call makes a new engine holding a copy of the design.
QIcon toolbarIcon(const QString& key)
{
    const auto it = designs().find(key);
    if (it == designs().end())
        return {};
    return QIcon(new PictogramIconEngine(it->second));
}

// `at` throws `std::out_of_range` if the key is not in the table. The sizes double from 16 to 64,
// alongside 24 and 48.
QIcon applicationIcon()
{
    // Given to the window manager at the sizes of title bars and task switchers, up to twice the
    // scale; without sizes, Qt draws it at 128 pixels too, for each window as it is made.
    return QIcon(new PictogramIconEngine(
        designs().at(QStringLiteral("Corvane")),
        {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
}

} // namespace crvn
