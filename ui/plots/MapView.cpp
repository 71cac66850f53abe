/*
 * Renders the coverage heat map of a registration analysis. dataChanged turns the analysis's n×n
 * map into an image through a 256-entry colour lookup and traces the exact-mean contour, both once
 * per data change and kept in m_image and m_contour. paintPlot then scales that image into a
 * square frame on each paint and draws the contour, the min and max markers, the axes and the
 * legend over it, so it relies on what dataChanged last built.
 */
#include "ui/plots/MapView.h"

#include "numbers/NumberText.h"
#include "ui/plots/PlotFrame.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A dark-to-light ramp that stays ordered in grey as well: few, dark colours
// for little paper covered would mislead, so low coverage is dark blue and
// full coverage light yellow.
QRgb rampColour(double t)
{
    static const std::array<QColor, 5> stops{QColor(0x30, 0x12, 0x6e), QColor(0x2c, 0x5f, 0x9e),
                                             QColor(0x21, 0x9e, 0x8c), QColor(0x7f, 0xcd, 0x4f),
                                             QColor(0xf7, 0xe8, 0x4a)};
    // Five stops make four segments. For t = 0.6, scaling gives 2.4, so k = 2 and f = 0.4,
    // blending 40% of the way from stop 2 to stop 3.
    t = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    // For t = 1 the scaled value is 4, so k is held at 3 and f = 1 gives the last stop exactly
    // rather than reading past the array.
    const std::size_t k = std::min(std::size_t(t), stops.size() - 2);
    const double f = t - double(k);
    const QColor& a = stops[k];
    const QColor& b = stops[k + 1];
    return qRgb(int(a.red() + f * (b.red() - a.red()) + 0.5),
                int(a.green() + f * (b.green() - a.green()) + 0.5),
                int(a.blue() + f * (b.blue() - a.blue()) + 0.5));
}

// The level line of the map at `level` by marching squares on every `step`-th
// point, in cells; the map wraps around at its edges.
QVector<QLineF> contourLines(const model::RegistrationAnalysis& analysis, double level, int step)
{
    QVector<QLineF> lines;
    const int n = analysis.gridSize;
    // Indices are taken modulo n, so a square whose far corner is at n reads row or column 0. This
    // closes the contour across the wrapping edges.
    auto value = [&](int i, int j) { return analysis.map[std::size_t(j % n) * n + std::size_t(i % n)]; };
    auto cross = [&](double x0, double y0, double v0, double x1, double y1, double v1) {
        // This is only reached when v0 and v1 lie on opposite sides of the level, so they differ
        // and the division is never by zero.
        const double t = (level - v0) / (v1 - v0);
        return QPointF((x0 + t * (x1 - x0)) / n, (y0 + t * (y1 - y0)) / n);
    };
    for (int j = 0; j < n; j += step) {
        for (int i = 0; i < n; i += step) {
            const int i1 = i + step;
            const int j1 = j + step;
            const std::array<double, 4> v{value(i, j), value(i1, j), value(i1, j1), value(i, j1)};
            const std::array<QPointF, 4> corner{QPointF(i, j), QPointF(i1, j), QPointF(i1, j1),
                                                QPointF(i, j1)};
            std::array<QPointF, 4> crossings;
            int count = 0;
            for (int e = 0; e < 4; ++e) {
                const int f = (e + 1) % 4;
                if ((v[e] < level) != (v[f] < level))
                    crossings[count++] =
                        cross(corner[e].x(), corner[e].y(), v[e], corner[f].x(), corner[f].y(), v[f]);
            }
            // Crossings are paired in edge order. A saddle square with four crossings yields two
            // segments, and a square with none yields nothing.
            for (int k = 0; k + 1 < count; k += 2)
                lines.append(QLineF(crossings[k], crossings[k + 1]));
        }
    }
    return lines;
}

} // namespace

namespace plots {

MapView::MapView(QWidget* parent)
    : PlotView(parent)
{
}

QString MapView::title() const { return tr("Coverage over one cell of misregistration"); }

void MapView::dataChanged()
{
    const model::RegistrationAnalysis& analysis = *data().analysis;
    const int n = analysis.gridSize;
    const double low = analysis.mapMinimum;
    const double span = analysis.mapMaximum - low;
    // The ramp is sampled once into 256 entries, so each pixel costs a table read instead of an
    // interpolation.
    std::array<QRgb, 256> lookUp;
    for (std::size_t k = 0; k < lookUp.size(); ++k)
        lookUp[k] = rampColour(double(k) / 255.0);
    m_image = QImage(n, n, QImage::Format_RGB32);
    // Row 0 of the image is the top, the largest offset across.
    for (int row = 0; row < n; ++row) {
        // Map row `row` is written to image line n-1-row, which flips the map so that larger
        // offsets sit at the top, as the frame's axis expects.
        auto* pixels = reinterpret_cast<QRgb*>(m_image.scanLine(n - 1 - row));
        const double* values = analysis.map.data() + std::size_t(row) * n;
        for (int column = 0; column < n; ++column) {
            // A flat map (span 0) paints every pixel in the low-end colour.
            const double t = span > 0 ? (values[column] - low) / span : 0.0;
            pixels[column] = lookUp[std::size_t(std::clamp(int(t * 255.0 + 0.5), 0, 255))];
        }
    }
    // For large grids the contour is traced on every step-th point, so about 128 squares per side.
    // For n = 512, step is 4.
    m_contour = contourLines(analysis, analysis.exactMean, std::max(1, n / 128));
}

void MapView::paintPlot(QPainter& painter, const model::RegistrationAnalysis& analysis)
{
    const double cell = analysis.cellMicrometres;

    // The map is kept square. It uses 58 px on the left, 80 px on the right for the legend, and 24
    // + 46 px vertically, with at least 60 px. For example, 600×500 gives min(462, 430) = 430.
    const double side = std::max(60.0, std::min(width() - 58.0 - 80.0, height() - 24.0 - 46.0));
    const QRectF area(58, 24, side, side);
    const plots::PlotFrame frame(area, {0, cell}, {0, cell}, separators().decimal);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, m_image);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    // Contour points are fractions of a cell, so they are scaled by the cell size in µm before the
    // frame maps them to pixels.
    for (const QLineF& line : m_contour)
        painter.drawLine(frame.point(line.x1() * cell, line.y1() * cell),
                         frame.point(line.x2() * cell, line.y2() * cell));

    // Dot-on-dot at the corners, the centred position in the middle.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    for (double x : {0.0, cell})
        for (double y : {0.0, cell})
            painter.drawEllipse(frame.point(x, y), 5, 5);
    painter.drawLine(frame.point(cell / 2, cell / 2) + QPointF(-6, -6),
                     frame.point(cell / 2, cell / 2) + QPointF(6, 6));
    painter.drawLine(frame.point(cell / 2, cell / 2) + QPointF(-6, 6),
                     frame.point(cell / 2, cell / 2) + QPointF(6, -6));
    painter.setPen(Qt::black);
    painter.drawText(frame.point(0, 0) + QPointF(8, -8), tr("min"));
    painter.drawText(frame.point(cell / 2, cell / 2) + QPointF(8, -4), tr("max"));
    painter.setRenderHint(QPainter::Antialiasing, false);

    frame.drawAxes(painter, tr("offset across (µm)"), tr("offset down (µm)"));
    drawLegend(painter, QRectF(area.right() + 14, area.top(), 14, area.height()));
}

void MapView::drawLegend(QPainter& painter, const QRectF& bar) const
{
    const model::RegistrationAnalysis& analysis = *data().analysis;
    for (int y = 0; y < int(bar.height()); ++y) {
        // Each pixel row takes the ramp at its centre, with t running from 1 at the top to 0 at
        // the bottom.
        const double t = 1.0 - (y + 0.5) / bar.height();
        painter.setPen(QColor(rampColour(t)));
        painter.drawLine(QPointF(bar.left(), bar.top() + y), QPointF(bar.right(), bar.top() + y));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    const QFontMetricsF metrics(painter.font());
    const double low = analysis.mapMinimum;
    const double high = analysis.mapMaximum;
    auto mark = [&](double value, const QString& text) {
        // When the map is flat, every mark falls at the bottom of the bar.
        const double t = high > low ? (value - low) / (high - low) : 0.0;
        const double y = bar.bottom() - t * bar.height();
        painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 3, y));
        painter.drawText(QPointF(bar.right() + 5, y + metrics.ascent() / 2 - 1), text);
    };
    mark(high, platform::formatResult(high, separators()));
    mark(low, platform::formatResult(low, separators()));
    // The mean is labelled only when it is more than 12% of the span from both ends, so it never
    // crowds the high and low labels. With low 40 and high 60, a mean of 51 is shown, but 41.5
    // (7.5%) is not.
    if (high > low && (analysis.exactMean - low) / (high - low) > 0.12
        && (high - analysis.exactMean) / (high - low) > 0.12)
        mark(analysis.exactMean, tr("mean"));
    painter.drawText(QPointF(bar.left(), bar.bottom() + metrics.height() + 2), tr("%"));
}

} // namespace plots
