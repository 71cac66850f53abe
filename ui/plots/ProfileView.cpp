/*
 * Paints the coverage-against-misregistration chart: the axis and diagonal profiles of a
 * RegistrationAnalysis as polylines through a shared PlotFrame, a dotted line at its exact mean, a
 * three-entry legend and the axes. The x axis runs from 0 to the last diagonal point's distance,
 * and the y axis spans the map's minimum to maximum with padding.
 */
#include "ui/plots/ProfileView.h"

#include "ui/plots/PlotFrame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <utility>

namespace {

void drawProfile(QPainter& painter, const plots::PlotFrame& frame,
                 const std::vector<model::ProfilePoint>& points, const QColor& colour)
{
    // An empty profile draws nothing. The path starts at the first point, so a single point gives
    // a zero-length path.
    if (points.empty())
        return;
    QPainterPath path;
    path.moveTo(frame.point(points.front().micrometres, points.front().coverage));
    for (const model::ProfilePoint& point : points)
        path.lineTo(frame.point(point.micrometres, point.coverage));
    painter.setPen(QPen(colour, 2));
    painter.drawPath(path);
}

} // namespace

namespace plots {

ProfileView::ProfileView(QWidget* parent)
    : PlotView(parent)
{
}

QString ProfileView::title() const { return tr("Coverage against misregistration"); }

void ProfileView::paintPlot(QPainter& painter, const model::RegistrationAnalysis& analysis)
{
    // The x range ends at the diagonal profile's last point, so without one there is no frame to
    // draw in.
    if (analysis.diagonalProfile.empty())
        return;

    const double low = analysis.mapMinimum;
    const double high = analysis.mapMaximum;
    // The padding is at least half a unit each side, else 4 % of the span. For example, 20 to 70
    // pads by 2 and becomes 18 to 72, while 50 to 55 pads by 0.5.
    const double pad = std::max(0.5, (high - low) * 0.04);
    // Fixed margins of 58 left, 24 top, 14 right and 46 bottom hold the labels, and the area is
    // never narrower or shorter than 60 pixels.
    const QRectF area(58, 24, std::max(60, width() - 58 - 14), std::max(60, height() - 24 - 46));
    const plots::PlotFrame frame(area, {0, analysis.diagonalProfile.back().micrometres},
                                 {low - pad, high + pad}, separators().decimal);

    painter.setPen(QPen(plots::colours::mean, 1, Qt::DotLine));
    painter.drawLine(frame.point(frame.x().low, analysis.exactMean),
                     frame.point(frame.x().high, analysis.exactMean));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    drawProfile(painter, frame, analysis.axisProfile, plots::colours::axisCurve);
    drawProfile(painter, frame, analysis.diagonalProfile, plots::colours::diagonalCurve);
    // Switched off again, so the legend and axes that follow are drawn without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The legend, bottom right, where both curves are high and leave room;
    // in a narrow view it keeps to the view and its entries shorten.
    const QFontMetricsF metrics(painter.font());
    const double row = metrics.height();
    const double legendWidth = std::min(146.0, width() - 4.0);
    const QPointF legend(std::max(2.0, area.right() - 4 - legendWidth), area.bottom() - 3 * row - 6);
    painter.fillRect(QRectF(legend, QSizeF(legendWidth, 3 * row + 4)), QColor(255, 255, 255, 220));
    const std::array<std::pair<QColor, QString>, 3> entries{
        std::pair{plots::colours::axisCurve, tr("along a screen axis")},
        std::pair{plots::colours::diagonalCurve, tr("along the diagonal")},
        std::pair{plots::colours::mean, tr("mean over all offsets")}};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const double y = legend.y() + 2 + row * (double(k) + 0.5);
        // The third entry copies the one-pixel dotted mean line, while the two curve entries are
        // two-pixel solid lines.
        painter.setPen(QPen(entries[k].first, k == 2 ? 1 : 2, k == 2 ? Qt::DotLine : Qt::SolidLine));
        painter.drawLine(QPointF(legend.x() + 4, y), QPointF(legend.x() + 24, y));
        painter.setPen(Qt::black);
        plots::drawFittedText(painter, QRectF(legend.x() + 28, y - row / 2, legendWidth - 30, row),
                              Qt::AlignLeft | Qt::AlignVCenter, entries[k].second);
    }

    // The axes are drawn last, so they lie over the curves and the legend.
    frame.drawAxes(painter, tr("misregistration (µm)"), tr("coverage (%)"));
}

} // namespace plots
