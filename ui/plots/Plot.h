#pragma once

#include "ui/plots/PlotColours.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace plots {

// A plot as a painting: it keeps what it shows and paints it into any
// painter, a view on the screen (PlotView), a saved picture or a page of a
// report alike.  Every plot has a title at the top of its bounds and a body
// under it; a new plot is a subclass that paints its body, with the frame,
// ticks, titles and captions from PlotFrame, Ticks and WrappedText.  No
// widgets here: a plot paints without one.
class Plot {
public:
    Plot() = default;
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;
    virtual ~Plot() = default;

    // The title at the top; each plot translates its own.
    virtual QString title() const = 0;
    // What the plot shows, in a sentence or two for a screen reader, or
    // what it waits for while it has nothing to show.
    virtual QString description() const = 0;

    // Paints the canvas, the title and the body into `bounds` and nothing
    // outside it, in the painter's font and units: one unit is a pixel of
    // the device the font is measured on (a PDF page at 96 dpi gives the
    // screen's proportions).
    void paint(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const;

protected:
    // Paints what lies under the title into `bounds`, on the canvas already filled.
    virtual void paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const = 0;
};

} // namespace plots
