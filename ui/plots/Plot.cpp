/*
 * Paints every plot in the same order: clip to the bounds, fill the background, draw the title,
 * then give paintBody the space below the title.
 */
#include "ui/plots/Plot.h"

#include "ui/plots/PlotFrame.h"

#include <QPainter>

namespace plots {

void Plot::paint(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.fillRect(bounds, colours.background);
    const double titleHeight = drawTitle(painter, bounds, title(), colours.text);
    paintBody(painter, bounds.adjusted(0, titleHeight, 0, 0), colours);
    painter.restore();
}

} // namespace plots
