#pragma once

#include <QPixmap>

// The personal clock's two 32 x 32 faces, drawn by the program: they alternate every second.
namespace crvn::clocks
{

// A face with its mouth wide open, in red.
QPixmap openMouthFace();
// The same face with a closed smile.
QPixmap smilingFace();

} // namespace crvn::clocks
