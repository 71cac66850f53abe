#include "ui/plots/LayerSharePlot.h"

#include "ui/plots/PlotFrame.h"

#include <QLocale>
#include <QPainter>

namespace plots {

QString LayerSharePlot::title() const { return tr("Layers of ink"); }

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
    const int bars = int(m_data.layers.size());
    const PlotFrame frame(bounds, {-0.5, bars - 0.5}, {0, 100}, metricsOf(painter), {}, PlotFrame::Shape::Free,
                          {tr("Layers of ink"), tr("Share of the paper (%)")});
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.curve);
    for (int count = 0; count < bars; ++count) {
        const double share = std::clamp(m_data.layers[std::size_t(count)], 0.0, 100.0);
        painter.drawRect(QRectF(frame.point(count - 0.35, share), frame.point(count + 0.35, 0)).normalized());
    }
    painter.restore();
    frame.drawAxes(painter, colours);
}

} // namespace plots
