/*
 * Draws the personal clock's two faces into 32 x 32 transparent images. faceWithoutMouth paints
 * the shared yellow head and eyes, and each public function adds its own mouth before converting
 * the image to a pixmap.
 */
#include "ClockFaces.h"

#include <QPainter>
#include <QPainterPath>

namespace crvn::clocks
{

namespace
{

constexpr int kSide = 32;

// The head and the eyes both faces share; the mouth is drawn by the caller.
QImage faceWithoutMouth()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 64, 0), 1.5));
    p.setBrush(QColor(255, 214, 0));
    // The circle spans 1.5 to 30.5, so the 1.5-wide outline stays inside the 32-pixel image.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(9.5, 9, 4, 5));
    p.drawEllipse(QRectF(18.5, 9, 4, 5));
    return image;
}

} // namespace

QPixmap openMouthFace()
{
    QImage image = faceWithoutMouth();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 0, 0), 1));
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QRectF(11, 17.5, 10, 9));
    // The painter is ended before conversion, so all its drawing is finished in the image.
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap smilingFace()
{
    QImage image = faceWithoutMouth();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath smile;
    smile.moveTo(9, 19);
    // The control point at (16, 26) lies below both ends at y 19, so the curve sags downward into
    // a smile.
    smile.quadTo(16, 26, 23, 19);
    p.drawPath(smile);
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace crvn::clocks
