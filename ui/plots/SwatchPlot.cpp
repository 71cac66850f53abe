/*
 * Paints the predicted colour from an InkBuildPlotData as one outlined swatch filling the plot
 * body. An out-of-gamut swatch gets a cut corner, an exclamation mark and a wrapped note beneath
 * it. The description gives the condition and the swatch's #rrggbb name.
 */
#include "ui/plots/SwatchPlot.h"

#include "ui/plots/PlotFrame.h"
#include "ui/plots/WrappedText.h"

#include <QPainter>
#include <QPainterPath>

namespace plots {

QString SwatchPlot::title() const { return tr("Predicted colour"); }

QString SwatchPlot::description() const
{
    if (!m_data.valid)
        return tr("No colour predicted yet.");
    const QString colour = m_data.swatch.name();
    return m_data.inGamut ? tr("The colour %1 prints, shown as %2.").arg(m_data.condition, colour)
                          : tr("The colour %1 prints lies outside the display's gamut; shown clipped as %2.")
                                .arg(m_data.condition, colour);
}

void SwatchPlot::paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    if (!m_data.valid)
        return;
    const QFontMetricsF metrics = metricsOf(painter);
    const double margin = metrics.height() / 2;
    // In gamut the note is empty, so wrapText returns no lines and no height is reserved for it.
    const QString note = m_data.inGamut ? QString() : tr("Outside the display's gamut: shown clipped.");
    const QStringList noteLines = wrapText(note, bounds.width() - 2 * margin, metrics);
    const double noteHeight = noteLines.size() * metrics.lineSpacing();
    // The margins are half a line height, and the bottom also leaves room for the note.
    const QRectF area = bounds.adjusted(margin, margin / 2, -margin, -margin - noteHeight);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.text, 1));
    painter.setBrush(m_data.swatch);
    if (m_data.inGamut) {
        painter.drawRect(area);
    } else {
        // The corner cut off: a swatch that cannot be trusted looks unlike one that can.
        const double cut = std::min(area.width(), area.height()) / 5;
        // With a 200 by 100 area the cut is 20 pixels: the top edge stops 20 short of the right,
        // and the right edge starts 20 down.
        QPainterPath outline;
        outline.moveTo(area.topLeft());
        outline.lineTo(area.right() - cut, area.top());
        outline.lineTo(area.right(), area.top() + cut);
        outline.lineTo(area.bottomRight());
        outline.lineTo(area.bottomLeft());
        outline.closeSubpath();
        painter.drawPath(outline);
        // An exclamation mark sits a third of the cut in from the corner: a stroke from a quarter
        // of the cut above to a twelfth below, and a dot a fifth below. Its pen is at least 1
        // pixel wide.
        const QPointF mark(area.right() - cut / 3, area.top() + cut / 3);
        painter.setPen(QPen(colours.text, std::max(1.0, metrics.height() / 8)));
        painter.drawLine(mark + QPointF(0, -cut / 4), mark + QPointF(0, cut / 12));
        painter.drawPoint(mark + QPointF(0, cut / 5));
        painter.setPen(colours.text);
        drawLines(painter,
                  QRectF(bounds.left() + margin, area.bottom() + margin / 2, bounds.width() - 2 * margin,
                         noteHeight),
                  Qt::AlignHCenter | Qt::AlignTop, noteLines);
    }
    // Undoes the antialiasing, pens and brush set above.
    painter.restore();
}

} // namespace plots
