/*
 * Describes and paints the cumulative coverage curve of a registration analysis. describe picks
 * one of three wordings: one for the main window's round-dot Average, one for its own Average, or
 * one for the midpoint of the extremes, with a shorter form for a flat map. paintPlot wraps the
 * marker captions and the note, then lays out the PlotFrame again and again until the rows
 * reserved above the plot are enough. It then draws, in this order, the shaded percentile band,
 * the clipped curve, the marker lines with their captions, the axes and the note.
 */
#include "ui/plots/DistributionPlot.h"

#include "numbers/NumberText.h"
#include "ui/plots/FlatMap.h"
#include "ui/plots/MarkerCaptions.h"
#include "ui/plots/PlotFrame.h"
#include "ui/plots/WrappedText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plots {

namespace {

// One vertical marker: the coverage it stands at, its pen colour and dash style, and the caption
// placed beside it.
struct Marker {
    double value;
    QColor colour;
    Qt::PenStyle style;
    QString caption;
};

} // namespace

QString DistributionPlot::title() const { return tr("Share of registrations up to a coverage"); }

QString DistributionPlot::describe(const model::RegistrationAnalysis& analysis) const
{
    const auto formatResult = [this](double value) { return figureText(value); };
    const RegistrationPlotData& figures = data();
    // A flat map has one coverage, so the summary names it once and puts the Average at the 50th
    // percentile, as shownMidpointRank does.
    if (isFlat(analysis))
        return (figures.roundDotAverage
                    ? tr("Every offset gives the same coverage, %1 %; the main window's round-dot Average "
                         "lies at the 50th percentile.")
                : figures.fromMainWindow
                    ? tr("Every offset gives the same coverage, %1 %; the main window's Average lies at the "
                         "50th percentile.")
                    : tr("Every offset gives the same coverage, %1 %; it lies at the 50th percentile."))
            .arg(formatResult(analysis.mapMinimum));
    const QString text =
        figures.roundDotAverage
            ? tr("Coverage from the minimum %1 % to the maximum %2 %. The main window's round-dot Average, "
                 "%3 %, lies at the %4 percentile; the mean is %5 %; the 5th to 95th percentile run from "
                 "%6 % to %7 %.")
        : figures.fromMainWindow
            ? tr("Coverage from the minimum %1 % to the maximum %2 %. The main window's Average, %3 %, lies "
                 "at "
                 "the %4 percentile; the mean is %5 %; the 5th to 95th percentile run from %6 % to %7 %.")
            : tr("Coverage from the minimum %1 % to the maximum %2 %. Their midpoint, %3 %, lies at "
                 "the %4 percentile; the mean is %5 %; the 5th to 95th percentile run from %6 % to %7 %.");
    // The seven arguments fill %1 to %7 in order; the fourth is an ordinal, so a rank of 37 reads
    // "37th".
    return text.arg(formatResult(figures.minimum), formatResult(figures.maximum),
                    formatResult(figures.average), ordinal(shownMidpointRank(analysis)),
                    formatResult(analysis.exactMean), formatResult(analysis.p5), formatResult(analysis.p95));
}

void DistributionPlot::paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                                 const model::RegistrationAnalysis& analysis) const
{
    const RegistrationPlotData& figures = data();
    const bool flat = isFlat(analysis);
    const QFontMetricsF metrics = metricsOf(painter);
    const double line = metrics.height();
    // The extremes padded a little, or 0 to 100 when the map is flat.
    const Range range = coverageRange(analysis, figures.minimum, figures.maximum);

    // A flat map's markers would all stand on its one coverage: the note says it instead.
    QVector<Marker> markers;
    if (!flat)
        markers = {{figures.minimum, colours.minimum, Qt::SolidLine, tr("Minimum")},
                   {figures.maximum, colours.maximum, Qt::SolidLine, tr("Maximum")},
                   {figures.average, colours.average, Qt::DashLine,
                    (figures.roundDotAverage  ? tr("Round-dot Average (%1)")
                     : figures.fromMainWindow ? tr("Average (%1)")
                                              : tr("Midpoint (%1)"))
                        .arg(ordinal(shownMidpointRank(analysis)))},
                   {analysis.exactMean, colours.mean, Qt::DotLine, tr("Mean")}};

    // A caption wider than the whole view takes more lines.
    QVector<QStringList> captions;
    QVector<QSizeF> sizes;
    int allLines = 0; // as many rows above the plot as the captions could ever take
    for (const Marker& marker : markers) {
        // Wrapped 2 short of the view so that the box, which adds 2 to the widest line, is never
        // wider than the view.
        captions.append(wrapText(marker.caption, bounds.width() - 2, metrics));
        sizes.append(QSizeF(widestLine(captions.back(), metrics) + 2, double(captions.back().size()) * line));
        allLines += int(captions.back().size());
    }
    // The note sits on its own lines under the axis and is wrapped with 2 more of margin than the
    // captions.
    const QStringList note =
        wrapText(flat ? tr("Every offset gives %1 %.").arg(figureText(analysis.mapMinimum))
                      : tr("shaded: 5th to 95th percentile"),
                 bounds.width() - 4, metrics);
    const PlotFrame::Titles titles{tr("coverage (%)"), tr("registrations (%)")};

    // Each caption inside the plot where neither the curve nor a marker line
    // crosses it; the captions that find no such place get rows above the
    // plot, which take room from it, so the layout is made again.
    std::optional<PlotFrame> frame;
    QPolygonF curve;
    QVector<QRectF> boxes;
    // Starts with no rows above the plot, and each pass reserves as many rows as the last
    // placement asked for. Reserving rows shrinks the area, which can push more captions out. The
    // loop ends when no more rows are needed than were reserved, or when the reserve already
    // covers every caption line. For example, a first pass may need 2 rows; the second reserves 2
    // lines and stops if 2 or fewer are needed then.
    for (int above = 0;;) {
        // Top margin holds the reserved caption rows; bottom margin holds the note's lines plus 2.
        frame.emplace(bounds, range, Range{0, 100}, metrics,
                      QMarginsF(0, above * line, 0, double(note.size()) * line + 2), PlotFrame::Shape::Free,
                      titles);
        const QRectF& area = frame->area();
        curve.clear();
        // The curve starts at 0 % on the first point's coverage, so it rises from the axis;
        // cumulative must hold at least one point for front().
        curve.append(frame->point(analysis.cumulative.front().coverage, 0));
        for (const model::CumulativePoint& point : analysis.cumulative)
            curve.append(frame->point(point.coverage, 100 * point.fraction));
        QVector<double> xs;
        for (const Marker& marker : markers)
            xs.append(frame->px(marker.value));
        // boxes comes back in the order of markers and sizes, one box per marker.
        const CaptionPlaces places = placeCaptions(area, bounds, curve, xs, sizes, line, labelGap(metrics));
        boxes = places.boxes;
        if (places.rowsAbove <= above || above >= allLines)
            break;
        above = places.rowsAbove;
    }
    const QRectF& area = frame->area();

    // The band spans the full plot height between the 5th and 95th percentile coverages; a flat
    // map has none.
    if (!flat) {
        painter.fillRect(QRectF(QPointF(frame->px(analysis.p5), area.top()),
                                QPointF(frame->px(analysis.p95), area.bottom())),
                         colours.band);
    }
    painter.save();
    // The clip reaches one pixel past the area, so a 2-pixel curve running along an edge keeps its
    // outer half.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.curve, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(curve);
    painter.restore();

    // Index k pairs each marker with its wrapped caption and its placed box.
    for (qsizetype k = 0; k < markers.size(); ++k) {
        const Marker& marker = markers[k];
        const double x = frame->px(marker.value);
        painter.setPen(QPen(marker.colour, 1.5, marker.style));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        // A caption inside the area may lie over the band or the curve, so it gets a mostly opaque
        // backing; rows above the area need none.
        if (area.intersects(boxes[k])) {
            QColor backing = colours.background; // over the shaded band
            backing.setAlpha(210);
            painter.fillRect(boxes[k], backing);
        }
        painter.setPen(marker.colour);
        drawLines(painter, boxes[k], Qt::AlignCenter, captions[k]);
    }

    // Axes come after the markers and captions so they are drawn over them.
    frame->drawAxes(painter, colours);
    painter.setPen(colours.text);
    drawLines(painter, frame->lineBelow(), Qt::AlignHCenter | Qt::AlignTop, note);
}

} // namespace plots
