#pragma once

#include <QImage>

namespace assets {

// The program's pictures: a cyan-ish and a magenta-ish lattice of round dots
// of the same ruling, the magenta one shifted by half a cell, overprinted on
// white paper.  Everything is computed from fixed numbers, so the pictures are
// the same on every run.

// The About picture, 128 x 128: the cyan dots grow from left to right and the
// magenta dots from top to bottom, so one corner shows two light tints side by
// side and the opposite one the heavy tints landing on each other.
QImage drawAboutPicture();

// The application icon, side x side (32 for the window, larger for launchers),
// Format_Indexed8 with exactly 256 colours: the palette index is
// 16 x (cyan coverage level) + (magenta coverage level), each level 0 to 15.
// Every size shows the same two by two dots, scaled.
QImage drawIcon(int side = 32);

} // namespace assets
