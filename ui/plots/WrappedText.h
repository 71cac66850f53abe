#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QFontMetricsF;
class QPainter;
class QRectF;

namespace plots {

// Text that keeps all of its words wherever it is written: the views, the
// pictures and the report give a line that is too long more lines instead of
// cutting it short.

// The lines `text` takes at most `width` wide in the font of `metrics`: broken
// at spaces, and inside a word only where that word alone is wider than
// `width` (then at least one character a line).  Line breaks in the text
// stay; no line is empty.
QStringList wrapText(const QString& text, double width, const QFontMetricsF& metrics);

// The widest of the lines in the font of `metrics`.
double widestLine(const QStringList& lines, const QFontMetricsF& metrics);

// Writes the lines one below the other in the painter's font, each
// `metrics.height()` high, from the top of `box` down (or centred in it, or
// up from its bottom, as `alignment` says), each aligned across the box as
// `alignment` says, clipped to the box's width (the ink of a glyph may reach
// a little past its advance).
void drawLines(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QStringList& lines);

// Wraps `text` to the width of `box` and writes it there; gives the height
// the lines took.
double drawWrappedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);

} // namespace plots
