/*
 * Reports and draws the ink build's layer shares. description lists each share with one decimal in
 * the locale's number format. paintBody draws one bar per layer count inside its own frame, with
 * vertical tick labels from chooseTicks, count labels under the bars and a rotated vertical title.
 * Until the data is valid, description says so and paintBody draws nothing.
 */
#include "ui/plots/LayerSharePlot.h"

#include "ui/plots/PlotFrame.h"

#include <QLocale>
#include <QPainter>

namespace plots {

QString LayerSharePlot::title() const { return tr("Paper under layers of ink"); }

QString LayerSharePlot::description() const
{
    if (!m_data.valid)
        return tr("No colour predicted yet.");
    QStringList shares;
    for (std::size_t count = 0; count < m_data.layers.size(); ++count)
        shares << tr("%1 % under %2").arg(QLocale().toString(m_data.layers[count], 'f', 1)).arg(count);
    return tr("The paper's share under 0 to 4 layers of ink: %1.").arg(shares.join(QLatin1String(", ")));
}

void LayerSharePlot::paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    if (!m_data.valid)
        return;
    // The axes drawn here rather than by PlotFrame: the bars stand for counts
    // of layers, labelled 0 to 4 under their middles, not for a scale.
    const QFontMetricsF metrics = metricsOf(painter);
    const double line = metrics.lineSpacing();
    const double gap = labelGap(metrics);
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("100"));
    // The left inset holds the rotated title line, a gap, the width of "100" for tick labels and
    // another gap. The top gets half a line so the top tick label fits, the right gets two
    // characters, and the bottom gets two lines and a gap for the counts and the axis title.
    const QRectF area = bounds.adjusted(line + gap + labelWidth + gap, line / 2,
                                        -metrics.averageCharWidth() * 2, -(2 * line + gap));
    // A view too small for any area draws nothing.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const auto py = [&](double share) { return area.bottom() - area.height() * share / 100; };
    const int bars = int(m_data.layers.size());
    // Each bar covers the middle 70 % of its slot, from 0.15 to 0.85 of it; a 50-pixel slot gives
    // a 35-pixel bar.
    const double slot = area.width() / bars;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.curve);
    for (int count = 0; count < bars; ++count) {
        // Shares outside 0 to 100 are clamped, so a bar never leaves the frame.
        const double share = std::clamp(m_data.layers[std::size_t(count)], 0.0, 100.0);
        painter.drawRect(QRectF(QPointF(area.left() + slot * (count + 0.15), py(share)),
                                QPointF(area.left() + slot * (count + 0.85), area.bottom())));
    }
    painter.setPen(QPen(colours.text, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    for (const Tick& tick : chooseTicks({0, 100}, area.height(), metrics, Qt::Vertical, line / 2, line / 2)) {
        const double y = py(tick.value);
        painter.drawLine(QPointF(area.left() - gap / 2, y), QPointF(area.left(), y));
        painter.drawText(QRectF(area.left() - gap - labelWidth, y - line / 2, labelWidth, line),
                         Qt::AlignRight | Qt::AlignVCenter, tick.text);
    }
    for (int count = 0; count < bars; ++count)
        painter.drawText(QRectF(area.left() + slot * count, area.bottom() + gap / 2, slot, line),
                         Qt::AlignCenter, QLocale().toString(count));
    painter.drawText(QRectF(area.left(), area.bottom() + gap / 2 + line, area.width(), line), Qt::AlignCenter,
                     tr("Layers of ink"));
    // After this turn, the text runs bottom to top. A rect from minus half the height to plus half
    // is centred on the area's middle, and its 0 to line span fills the leftmost line of the
    // bounds reserved for it.
    painter.translate(bounds.left(), area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, 0, area.height(), line), Qt::AlignCenter, tr("Share (%)"));
    // Restoring also undoes the translation and the rotation.
    painter.restore();
}

} // namespace plots
