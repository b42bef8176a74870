#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

// Window designs give positions and sizes in twips (1/1440 inch). The program lays out at
// 96 logical dots per inch, so one logical pixel is 15 twips; these are the only conversions.
namespace crvn::twips
{

constexpr int kPerPixel = 15;

constexpr int toPixels(int twips)
{
    // round half away from zero, so that negative positions mirror positive ones
    return twips >= 0 ? (twips + kPerPixel / 2) / kPerPixel
                      : -((-twips + kPerPixel / 2) / kPerPixel);
}

constexpr int fromPixels(int pixels)
{
    return pixels * kPerPixel;
}

inline QPoint point(int x, int y)
{
    return {toPixels(x), toPixels(y)};
}
inline QSize size(int width, int height)
{
    return {toPixels(width), toPixels(height)};
}
inline QRect rect(int x, int y, int width, int height)
{
    return {toPixels(x), toPixels(y), toPixels(width), toPixels(height)};
}

// A rectangle in twips, as the layout rules compute with them.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect fromPixels(const QRect& r)
{
    return {fromPixels(r.x()), fromPixels(r.y()), fromPixels(r.width()), fromPixels(r.height())};
}

inline QRect toPixels(const Rect& r)
{
    return rect(r.left, r.top, r.width, r.height);
}

} // namespace crvn::twips
