#pragma once

#include "model/FigureNames.h"

#include <QString>

namespace ui {

// The registration window's caption beside a figure, from the one table of
// figure names: "5th percentile:", "Cell size (µm):".  Coverages are
// percentages all through the window, so only other units are named.
QString figureCaption(model::Figure figure);

} // namespace ui
