#pragma once

#include "ui/plots/PlotColours.h"
#include "ui/plots/Ticks.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace plots {

// The plotting area of a view and its two axes: maps data coordinates to
// pixels and draws the frame, the ticks and the axis titles around it.  The
// area is what the bounds leave once the tick labels and titles, measured in
// the font, have their room; nothing is a fixed number of pixels.  A title
// longer than the view is wide (or the y axis' than it is high) takes more
// lines, never fewer words.
class PlotFrame {
public:
    enum class Shape { Free, Square };
    struct Titles {
        QString x;
        QString y;
    };

    // Lays the frame out in `bounds` for the font of `metrics`; `reserve` is
    // kept free outside the axes' own room (a legend, notes below).  A square
    // frame is centred in what is left.  Each axis keeps a line for its title
    // even without one.
    PlotFrame(const QRectF& bounds, Range x, Range y, const QFontMetricsF& metrics,
              const QMarginsF& reserve = {}, Shape shape = Shape::Free, const Titles& titles = {});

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
    // reserved room below; the next lines follow it.
    QRectF lineBelow(int line = 0) const;
    // The width a note below the axes may take: the bounds' less a margin.
    double widthBelow() const { return m_bounds.width() - 4; }
    // The axis titles' lines, as they are drawn.
    const QStringList& xTitleLines() const { return m_xTitle; }
    const QStringList& yTitleLines() const { return m_yTitle; }

    void drawAxes(QPainter& painter, const PlotColours& colours) const;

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
    QStringList m_xTitle;
    QStringList m_yTitle;
    double m_yTitleBottom = 0; // the lowest the y title may reach
};

// The font metrics of the painter's font on the device it paints: a PDF page
// measures text in its own resolution.
QFontMetricsF metricsOf(const QPainter& painter);

// The view's title in bold, centred at the top of `bounds`, in as many lines
// as the width needs.  Gives the height it took.
double drawTitle(QPainter& painter, const QRectF& bounds, const QString& title, const QColor& colour);
// The same in black, for callers that paint on white.
inline void drawTitle(QPainter& painter, const QRectF& bounds, const QString& title)
{
    drawTitle(painter, bounds, title, Qt::black);
}

// Text at a baseline point in `colour` with a halo of `halo` around every
// glyph, readable on any colour beneath.
void drawHaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& colour,
                  const QColor& halo);

} // namespace plots
