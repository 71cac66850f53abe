#pragma once

#include "ui/plots/PlotColours.h"
#include "ui/plots/Ticks.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace plots {

// The plotting area of a view and its two axes: maps data coordinates to
// pixels and draws the frame, the ticks and the axis titles around it.  The
// area is what the bounds leave once the tick labels and titles, measured in
// the font, have their room; nothing is a fixed number of pixels.
class PlotFrame {
public:
    enum class Shape { Free, Square };

    // Lays the frame out in `bounds` for the font of `metrics`; `reserve` is
    // kept free outside the axes' own room (a legend, notes below).  A square
    // frame is centred in what is left.
    PlotFrame(const QRectF& bounds, Range x, Range y, const QFontMetricsF& metrics,
              const QMarginsF& reserve = {}, Shape shape = Shape::Free);

    const QRectF& area() const { return m_area; }
    Range x() const { return m_x; }
    Range y() const { return m_y; }
    const QVector<Tick>& xTicks() const { return m_xTicks; }
    const QVector<Tick>& yTicks() const { return m_yTicks; }
    double px(double x) const;
    double py(double y) const;
    QPointF point(double x, double y) const { return {px(x), py(y)}; }

    // Where the tick labels are written, for checking that they keep apart.
    QVector<QRectF> xLabelBoxes() const;
    QVector<QRectF> yLabelBoxes() const;
    // The line of text just below the x axis' title, the first of the
    // reserved room below.
    QRectF lineBelow(int line = 0) const;

    void drawAxes(QPainter& painter, const PlotColours& colours, const QString& xTitle,
                  const QString& yTitle) const;

private:
    double tickLength() const;
    double xLabelTop() const;

    QFontMetricsF m_metrics;
    QRectF m_bounds;
    QRectF m_area;
    Range m_x;
    Range m_y;
    QVector<Tick> m_xTicks;
    QVector<Tick> m_yTicks;
};

// The font metrics of the painter's font on the device it paints: a PDF page
// measures text in its own resolution.
QFontMetricsF metricsOf(const QPainter& painter);

// The view's title in bold, centred at the top of `bounds`; shortened with an
// ellipsis when the view is narrower than it.  Gives the height it took.
double drawTitle(QPainter& painter, const QRectF& bounds, const QString& title, const QColor& colour);
// The same in black, for callers that paint on white.
inline void drawTitle(QPainter& painter, const QRectF& bounds, const QString& title)
{
    drawTitle(painter, bounds, title, Qt::black);
}

// Writes one line of text aligned within `box` in the painter's font, cut short
// with an ellipsis where it is wider than the box, so nothing is drawn outside
// it.  A narrow view otherwise loses both ends of a centred line and the start
// of a right-aligned one.
void drawFittedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);

// Text at a baseline point in `colour` with a halo of `halo` around every
// glyph, readable on any colour beneath.
void drawHaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& colour,
                  const QColor& halo);

} // namespace plots
