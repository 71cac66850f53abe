/*
 * Plots coverage against misregistration along a screen axis and along the diagonal, with a dotted
 * line at the mean over all offsets, and writes a screen-reader sentence with the figures.
 * paintPlot first lays out a frame with nothing reserved below it and looks for a place inside the
 * area where the three-entry legend crosses none of the lines. If no place is free, it lays out
 * the frame again with room under the axes and writes the entries there, each wrapped to the
 * view's width. Both attempts rebuild the lines from the frame in use, so the curves match the
 * final area.
 */
#include "ui/plots/ProfilePlot.h"

#include "numbers/NumberText.h"
#include "ui/plots/FlatMap.h"
#include "ui/plots/FreeSpace.h"
#include "ui/plots/PlotFrame.h"
#include "ui/plots/WrappedText.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <optional>

namespace plots {

namespace {

// Maps each point, offset in micrometres on x and coverage on y, to pixels, keeping the profile's
// order.
QPolygonF profileLine(const PlotFrame& frame, const std::vector<model::ProfilePoint>& points)
{
    QPolygonF line;
    for (const model::ProfilePoint& point : points)
        line.append(frame.point(point.micrometres, point.coverage));
    return line;
}

// The sample line's pen (colour, style, width) and the text it labels.
struct LegendEntry {
    QColor colour;
    Qt::PenStyle style;
    double width;
    QString text;
};

// The room an entry's line sample and the gap after it take.
double sampleWidth(const QFontMetricsF& metrics) { return 2 * metrics.averageCharWidth() + 6; }

// One entry: a line sample beside the first of its text's lines, which start
// at the top of `box`.
void drawEntry(QPainter& painter, const QRectF& box, const LegendEntry& entry, const QStringList& lines,
               const PlotColours& colours)
{
    const QFontMetricsF metrics = metricsOf(painter);
    const double sample = sampleWidth(metrics);
    // The sample sits at the middle of the entry's first line; the text starts 4 px past the
    // sample's room.
    const double y = box.top() + metrics.height() / 2;
    painter.setPen(QPen(entry.colour, entry.width, entry.style));
    painter.drawLine(QPointF(box.left() + 3, y), QPointF(box.left() + sample, y));
    painter.setPen(colours.text);
    drawLines(painter, box.adjusted(sample + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, lines);
}

} // namespace

QString ProfilePlot::title() const { return tr("Coverage against misregistration"); }

QString ProfilePlot::describe(const model::RegistrationAnalysis& analysis) const
{
    const auto formatResult = [this](double value) { return figureText(value); };
    // The flat case comes first and reports only one coverage.
    if (isFlat(analysis))
        return tr("Every offset gives the same coverage, %1 %.").arg(formatResult(analysis.mapMinimum));
    // Guards the back() calls below, which need non-empty profiles.
    if (analysis.axisProfile.empty() || analysis.diagonalProfile.empty())
        return {};
    // The last point of each profile gives the end figures: half a cell along the axis, the cell's
    // centre along the diagonal.
    const model::ProfilePoint& axisEnd = analysis.axisProfile.back();
    const model::ProfilePoint& diagonalEnd = analysis.diagonalProfile.back();
    return tr("From %1 % at dot-on-dot, the coverage reaches %2 % half a cell (%3 µm) along a screen axis "
              "and %4 % at the centre of the cell (%5 µm) along the diagonal; the mean over all offsets "
              "is %6 %.")
        .arg(formatResult(analysis.mapMinimum), formatResult(axisEnd.coverage),
             formatResult(axisEnd.micrometres), formatResult(diagonalEnd.coverage),
             formatResult(diagonalEnd.micrometres), formatResult(analysis.exactMean));
}

void ProfilePlot::paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                            const model::RegistrationAnalysis& analysis) const
{
    // Only the diagonal profile is checked, since its last point sets the x range.
    if (analysis.diagonalProfile.empty())
        return;

    const std::array<LegendEntry, 3> entries{
        LegendEntry{colours.axisCurve, Qt::SolidLine, 2, tr("along a screen axis")},
        LegendEntry{colours.diagonalCurve, Qt::SolidLine, 2, tr("along the diagonal")},
        LegendEntry{colours.mean, Qt::DotLine, 1.5, tr("mean over all offsets")}};
    const QFontMetricsF metrics = metricsOf(painter);
    const double row = metrics.height();
    // Equals sampleWidth plus drawEntry's 4 px text offset, so the legend box is as wide as the
    // entries drawn in it, plus 6 px.
    const double sample = 2 * metrics.averageCharWidth() + 10;
    double textWidth = 0;
    for (const LegendEntry& entry : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
    // Three rows plus 4 px; the entries start 2 px below the box's top.
    const QSizeF legend(sample + textWidth + 6, 3 * row + 4);

    const Range x{0, analysis.diagonalProfile.back().micrometres};
    const Range y = coverageRange(analysis, analysis.mapMinimum, analysis.mapMaximum);
    const PlotFrame::Titles titles{tr("misregistration (µm)"), tr("coverage (%)")};
    // Below the plot each entry has the view's width, in as many lines as it needs.
    std::array<QStringList, 3> entryLines;
    int linesBelow = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // The bounds' width less the 4 px margin (the width lineBelow gives), less the sample and
        // drawEntry's 4 px offset: the room the text actually gets.
        entryLines[k] = wrapText(entries[k].text, bounds.width() - 4 - sampleWidth(metrics) - 4, metrics);
        linesBelow += int(entryLines[k].size());
    }
    // Inside the plot where the legend covers no line, else in rows below it.
    std::optional<PlotFrame> frame;
    std::optional<QRectF> inside;
    QPolygonF axisLine;
    QPolygonF diagonalLine;
    QLineF meanLine;
    // Two passes: first with nothing reserved below, then with one row per wrapped legend line.
    for (int rowsBelow : {0, linesBelow}) {
        // With three lines of 16 px below, the reserve is 3 × 16 + 2 = 50 px.
        frame.emplace(bounds, x, y, metrics, QMarginsF(0, 0, 0, rowsBelow * row + (rowsBelow ? 2 : 0)),
                      PlotFrame::Shape::Free, titles);
        axisLine = profileLine(*frame, analysis.axisProfile);
        diagonalLine = profileLine(*frame, analysis.diagonalProfile);
        meanLine = QLineF(frame->point(x.low, analysis.exactMean), frame->point(x.high, analysis.exactMean));
        // The second pass only rebuilds the frame and lines; inside stays empty, so the entries go
        // below.
        if (rowsBelow)
            break;
        const QRectF& area = frame->area();
        FreeSpace space(area.adjusted(1, 1, -1, -1));
        space.addPolyline(axisLine);
        space.addPolyline(diagonalLine);
        space.addLine(meanLine);
        QVector<QRectF> candidates;
        // Candidate boxes start at the bottom and step up by half a row, each 3 px inside the
        // area, right before left at each height, and the first free one is taken.
        for (double top = area.bottom() - 3 - legend.height(); top >= area.top() + 3; top -= row / 2) {
            candidates.append(QRectF(QPointF(area.right() - 3 - legend.width(), top), legend));
            candidates.append(QRectF(QPointF(area.left() + 3, top), legend));
        }
        inside = space.firstFree(candidates);
        if (inside)
            break;
    }
    // The loop always runs at least once, so the frame is set here.
    const QRectF& area = frame->area();

    painter.save();
    // The clip is widened by a pixel so lines along the frame's edge keep their full width.
    // Antialiasing is switched on after the dotted mean line is drawn, so the mean line is drawn
    // without it.
    painter.setClipRect(area.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    painter.setPen(QPen(colours.mean, 1.5, Qt::DotLine));
    painter.drawLine(meanLine);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.axisCurve, 2));
    painter.drawPolyline(axisLine);
    painter.setPen(QPen(colours.diagonalCurve, 2));
    painter.drawPolyline(diagonalLine);
    painter.restore();

    // The axes are drawn after the curves, so the frame lies on top of them.
    frame->drawAxes(painter, colours);

    if (inside) {
        // The legend's box is as wide as its widest text: one line each.
        for (std::size_t k = 0; k < entries.size(); ++k)
            drawEntry(painter,
                      QRectF(inside->left(), inside->top() + 2 + row * double(k), inside->width(), row),
                      entries[k], {entries[k].text}, colours);
        return;
    }
    // Counts lines rather than entries, so an entry that wraps pushes the next one down.
    int line = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        drawEntry(painter, frame->lineBelow(line), entries[k], entryLines[k], colours);
        line += int(entryLines[k].size());
    }
}

} // namespace plots
