#pragma once

#include "model/FigureNames.h"

#include <QString>

namespace ui {

// The registration window's caption beside a figure, from the one table of
// figure names: "5th percentile:", "Cell size (µm):".  Coverages are
// percentages all through the window, so only other units are named.
QString figureCaption(model::Figure figure);

// The caption of a figure shown beside an analysis of `analysed` dots: the
// main window's round-dot figures say so beside another shape.
QString figureCaption(model::Figure figure, model::DotShape analysed);

} // namespace ui
