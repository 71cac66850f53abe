#pragma once

#include <QColor>

class QWidget;

// Text colours that stay readable on whatever background the palette gives,
// measured as the WCAG contrast ratio.
namespace ui {

// The least contrast for normal text (WCAG 2 level AA).
constexpr double MinimumTextContrast = 4.5;

// The relative luminance of a colour, 0 (black) to 1 (white).
double relativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// `preferred` when it reaches `minimum` against `background`; otherwise the
// same hue mixed toward white (on a dark background) or black (on a light one)
// just far enough to reach it.
QColor readableOn(const QColor& preferred, const QColor& background, double minimum = MinimumTextContrast);

// The colour really painted behind a widget: the background of the nearest
// widget, itself included, that fills its background, or of its window.
QColor backgroundBehind(const QWidget* widget);

} // namespace ui
