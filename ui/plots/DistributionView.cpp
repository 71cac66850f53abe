/*
 * Paints the distribution plot in a fixed pixel layout. The plot area is inset 58 left, 24 top, 14
 * right and 46 bottom, and never shrinks below 60 by 60. Its coverage range is padded by 4 % of
 * its span, at least 0.5. It fills the 5th to 95th percentile band, draws the cumulative curve and
 * four labelled markers, puts the band note inside the area's bottom right, and draws the axes
 * last.
 */
#include "ui/plots/DistributionView.h"

#include "ui/plots/PlotFrame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace plots {

DistributionView::DistributionView(QWidget* parent)
    : PlotView(parent)
{
}

QString DistributionView::title() const { return tr("Share of registrations up to a coverage"); }

void DistributionView::paintPlot(QPainter& painter, const model::RegistrationAnalysis& analysis)
{
    const RegistrationPlotData& figures = data();
    const double low = std::min(figures.minimum, analysis.mapMinimum);
    const double high = std::max(figures.maximum, analysis.mapMaximum);
    // For example, extremes of 40 and 60 give a pad of 0.8 and a range of 39.2 to 60.8; any span
    // under 12.5 gets the 0.5 floor. Unlike coverageRange, this range is not held within 0 to 100.
    const double pad = std::max(0.5, (high - low) * 0.04);
    const QRectF area(58, 24, std::max(60, width() - 58 - 14), std::max(60, height() - 24 - 46));
    const plots::PlotFrame frame(area, {low - pad, high + pad}, {0, 100}, separators().decimal);

    painter.fillRect(
        QRectF(QPointF(frame.px(analysis.p5), area.top()), QPointF(frame.px(analysis.p95), area.bottom())),
        plots::colours::band);

    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath curve;
    // The path starts at 0 % on the first point's coverage; cumulative must not be empty.
    curve.moveTo(frame.point(analysis.cumulative.front().coverage, 0));
    for (const model::CumulativePoint& point : analysis.cumulative)
        curve.lineTo(frame.point(point.coverage, 100 * point.fraction));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    // Antialiasing is turned off again, so the markers, note and axes are drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, false);

    plots::drawVerticalMarker(painter, frame, figures.minimum, plots::colours::minimum, Qt::SolidLine,
                              tr("Minimum"), 0);
    plots::drawVerticalMarker(painter, frame, figures.maximum, plots::colours::maximum, Qt::SolidLine,
                              tr("Maximum"), 0);
    plots::drawVerticalMarker(painter, frame, figures.average, plots::colours::average, Qt::DashLine,
                              tr("Average (%1th)").arg(analysis.midpointRank), 1);
    plots::drawVerticalMarker(painter, frame, analysis.exactMean, plots::colours::mean, Qt::DotLine,
                              tr("Mean"), 2);
    painter.setPen(Qt::black);
    // The note is one line high and sits 4 pixels above the area's bottom, inside the plot.
    const double noteHeight = QFontMetricsF(painter.font()).height();
    plots::drawFittedText(
        painter, QRectF(area.left() + 4, area.bottom() - 4 - noteHeight, area.width() - 8, noteHeight),
        Qt::AlignRight | Qt::AlignTop, tr("shaded: 5th to 95th percentile"));

    frame.drawAxes(painter, tr("coverage (%)"), tr("registrations (%)"));
}

} // namespace plots
