#include "ui/plots/MapPlot.h"

#include "numbers/NumberText.h"
#include "ui/plots/FlatMap.h"
#include "ui/plots/PlotFrame.h"
#include "ui/plots/SmoothScale.h"
#include "ui/plots/WrappedText.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// A dark-to-light ramp that stays ordered in grey as well: few, dark colours
// for little paper covered would mislead, so low coverage is dark blue and
// full coverage light yellow.  The map and its legend both interpolate these.
const std::array<QColor, 5>& rampStops()
{
    static const std::array<QColor, 5> stops{QColor(0x30, 0x12, 0x6e), QColor(0x2c, 0x5f, 0x9e),
                                             QColor(0x21, 0x9e, 0x8c), QColor(0x7f, 0xcd, 0x4f),
                                             QColor(0xf7, 0xe8, 0x4a)};
    return stops;
}

// The level line of the map at `level` by marching squares on every `step`-th
// point, in cells; the map wraps around at its edges.
QVector<QLineF> contourLines(const std::vector<double>& map, int n, double level, int step)
{
    QVector<QLineF> lines;
    auto value = [&](int i, int j) { return map[std::size_t(j % n) * n + std::size_t(i % n)]; };
    auto cross = [&](double x0, double y0, double v0, double x1, double y1, double v1) {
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
            // A level that passes through a corner crosses two edges at one
            // point: a segment without length, which a PDF stroker turns into
            // an empty outline that readers reject.
            for (int k = 0; k + 1 < count; k += 2) {
                if (crossings[k] != crossings[k + 1])
                    lines.append(QLineF(crossings[k], crossings[k + 1]));
            }
        }
    }
    return lines;
}

// A line drawn light over a dark edge, visible on both ends of the ramp.
void drawOutlined(QPainter& painter, const QPen& pen, const std::function<void()>& draw)
{
    QPen under = pen;
    under.setColor(QColor(0, 0, 0, 160));
    under.setWidthF(pen.widthF() + 2);
    under.setStyle(Qt::SolidLine);
    painter.setPen(under);
    draw();
    painter.setPen(pen);
    draw();
}

} // namespace

namespace plots {

QColor mapColour(double t)
{
    const auto& stops = rampStops();
    t = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    const std::size_t k = std::min(std::size_t(t), stops.size() - 2);
    const double f = t - double(k);
    const QColor& a = stops[k];
    const QColor& b = stops[k + 1];
    return QColor(int(a.red() + f * (b.red() - a.red()) + 0.5),
                  int(a.green() + f * (b.green() - a.green()) + 0.5),
                  int(a.blue() + f * (b.blue() - a.blue()) + 0.5));
}

QString MapPlot::title() const
{
    if (data().colourShift && data().colour)
        return tr("Colour shift ΔE00 over one cell of misregistration");
    if (data().predictedColours && data().colour)
        return tr("Predicted colour over one cell of misregistration");
    return tr("Coverage over one cell of misregistration");
}

MapPlot::Scale MapPlot::scale(const model::RegistrationAnalysis& analysis) const
{
    if (data().colourShift && data().colour) {
        const colour::PairColour& pair = *data().colour;
        // Differences below what two decimals show are no shift to draw.
        return {0, pair.largestDifference, pair.shift.randomMean, pair.largestDifference < 0.005, true};
    }
    const bool predicted = data().predictedColours && data().colour && !data().colour->displays.empty();
    return {analysis.mapMinimum, analysis.mapMaximum, analysis.exactMean, isFlat(analysis), false, predicted};
}

QColor MapPlot::scaleColour(const Scale& scale, double t) const
{
    if (!scale.predicted)
        return mapColour(t);
    const std::vector<colour::DisplayColour>& displays = data().colour->displays;
    const auto at = std::size_t(std::clamp(t, 0.0, 1.0) * double(displays.size() - 1) + 0.5);
    const colour::DisplayColour& d = displays[at];
    return QColor(d.red, d.green, d.blue);
}

QString MapPlot::scaleText(const Scale& scale, double value) const
{
    return scale.colourShift ? tr("ΔE00 %1").arg(figureText(value)) : figureText(value) + tr(" %");
}

QString MapPlot::describe(const model::RegistrationAnalysis& analysis) const
{
    const auto formatResult = [this](double value) { return figureText(value); };
    const Scale shown = scale(analysis);
    const QString cell =
        shapeNote(analysis) + QStringLiteral(". ")
        + tr("The cell is %1 µm wide; the dashed circle has the radius σ = %2 µm around "
             "dot-on-dot.")
              .arg(formatResult(analysis.cellMicrometres), formatResult(analysis.sigmaMicrometres));
    if (shown.colourShift) {
        if (shown.flat)
            return tr("Every offset prints the colour of perfect register.") + u' ' + cell;
        return tr("ΔE00 from the colour at perfect register, 0 at dot-on-dot, the corners, up to %1; the "
                  "white line marks the mean over all offsets, %2.")
                   .arg(formatResult(shown.high), formatResult(shown.mean))
               + u' ' + cell;
    }
    // Painted in the colours themselves: which colours, as the swatches name them.
    const QString painted =
        shown.predicted ? tr("Painted in the colours the pair prints, %1 at perfect register to %2 with the "
                             "dots beside each other. ")
                              .arg(scaleColour(shown, 0).name(), scaleColour(shown, 1).name())
                        : QString();
    if (isFlat(analysis))
        return painted
               + tr("Every offset gives the same coverage, %1 %.").arg(formatResult(analysis.mapMinimum))
               + u' ' + cell;
    return painted
           + tr("Coverage from %1 % at dot-on-dot, the corners, to %2 % at the centred position, the middle; "
                "the white line marks the mean, %3 %.")
                 .arg(formatResult(analysis.mapMinimum), formatResult(analysis.mapMaximum),
                      formatResult(analysis.exactMean))
           + u' ' + cell;
}

QString MapPlot::shapeNote(const model::RegistrationAnalysis& analysis) const
{
    return tr("Dots: %1").arg(model::dotShapeCaption(analysis.shape));
}

void MapPlot::dataChanged()
{
    const model::RegistrationAnalysis& analysis = *data().analysis;
    const int n = analysis.gridSize;
    m_image = QImage(n, n, QImage::Format_RGB32);
    m_contour.clear();
    const Scale shown = scale(analysis);
    if (shown.flat) {
        // One colour, where the whole scale puts that coverage; no shift is
        // the scale's bottom.
        m_image.fill(shown.predicted ? scaleColour(shown, 0)
                                     : mapColour(shown.colourShift ? 0.0 : analysis.mapMinimum / 100));
        return;
    }
    const std::vector<double>& map = shown.colourShift ? data().colour->differences : analysis.map;
    const double low = shown.low;
    const double span = shown.high - low;
    std::array<QRgb, 256> lookUp;
    for (std::size_t k = 0; k < lookUp.size(); ++k)
        lookUp[k] = scaleColour(shown, double(k) / 255.0).rgb();
    // Row 0 of the image is the top, the largest offset across.
    for (int row = 0; row < n; ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(m_image.scanLine(n - 1 - row));
        const double* values = map.data() + std::size_t(row) * n;
        for (int column = 0; column < n; ++column) {
            const double t = (values[column] - low) / span;
            pixels[column] = lookUp[std::size_t(std::clamp(int(t * 255.0 + 0.5), 0, 255))];
        }
    }
    m_contour = contourLines(map, n, shown.mean, std::max(1, n / 128));
}

void MapPlot::paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                        const model::RegistrationAnalysis& analysis) const
{
    const double cell = analysis.cellMicrometres;
    const Scale shown = scale(analysis);
    const bool flat = shown.flat;
    const QFontMetricsF metrics = metricsOf(painter);
    const double line = metrics.height();

    // The legend beside the map: a bar as wide as a line is high, its labels.
    double labelWidth = metrics.horizontalAdvance(figureText(shown.high));
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(figureText(shown.low)));
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(tr("mean")));
    const double gap = labelGap(metrics);
    const double legendWidth = 2 * gap + line + 4 + labelWidth;
    // Which dots, what the circle is, and for a flat map why it has one
    // colour; the shape first, where a narrow view wraps the rest.
    const PlotFrame::Titles titles{tr("offset across (µm)"), tr("offset down (µm)")};
    QStringList notes =
        wrapText(tr("%1; dashed circle: σ = %2 µm")
                     .arg(model::dotShapeCaption(analysis.shape), figureText(analysis.sigmaMicrometres)),
                 bounds.width() - 4, metrics);
    if (flat && shown.colourShift)
        notes +=
            wrapText(tr("Every offset prints the colour of perfect register."), bounds.width() - 4, metrics);
    else if (flat)
        notes += wrapText(tr("Every offset gives %1 %.").arg(figureText(analysis.mapMinimum)),
                          bounds.width() - 4, metrics);
    const double noteHeight = double(notes.size()) * line;
    // The legend beside the map in a wide view, below it in a tall one:
    // whichever leaves the larger map, so a tall view has no empty band.
    const PlotFrame beside(bounds, {0, cell}, {0, cell}, metrics,
                           QMarginsF(0, 0, legendWidth, noteHeight + 2), PlotFrame::Shape::Square, titles);
    const PlotFrame below(bounds, {0, cell}, {0, cell}, metrics,
                          QMarginsF(0, 0, 0, noteHeight + 2 * line + 4), PlotFrame::Shape::Square, titles);
    const bool legendBelow = below.area().width() > beside.area().width();
    const PlotFrame& frame = legendBelow ? below : beside;
    const QRectF& area = frame.area();

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    drawMap(painter, area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    drawOutlined(painter, QPen(Qt::white, 1.5), [&] {
        for (const QLineF& segment : m_contour)
            painter.drawLine(frame.point(segment.x1() * cell, segment.y1() * cell),
                             frame.point(segment.x2() * cell, segment.y2() * cell));
    });
    drawSigma(painter, area, analysis);

    // Dot-on-dot at the corners, the centred position in the middle.
    const QPointF centre = frame.point(cell / 2, cell / 2);
    const double mark = std::max(4.0, line / 3);
    drawOutlined(painter, QPen(Qt::white, 2), [&] {
        for (double x : {0.0, cell})
            for (double y : {0.0, cell})
                painter.drawEllipse(frame.point(x, y), mark, mark);
        if (!flat) {
            painter.drawLine(centre + QPointF(-mark, -mark), centre + QPointF(mark, mark));
            painter.drawLine(centre + QPointF(-mark, mark), centre + QPointF(mark, -mark));
        }
    });
    painter.restore();
    if (!flat) {
        drawHaloText(painter, frame.point(0, 0) + QPointF(mark + 3, -mark - 3), tr("min"), Qt::black,
                     Qt::white);
        drawHaloText(painter, centre + QPointF(mark + 3, -3), tr("max"), Qt::black, Qt::white);
    }

    frame.drawAxes(painter, colours);
    if (legendBelow) {
        const QRectF bar = frame.lineBelow(int(notes.size())).adjusted(0, 2, 0, 0);
        drawLegend(painter, QRectF(area.left(), bar.top(), area.width(), line * 0.8), colours, shown);
    } else {
        drawLegend(painter, QRectF(area.right() + gap, area.top(), line, area.height()), colours, shown);
    }

    painter.setPen(colours.text);
    drawLines(painter, frame.lineBelow(0), Qt::AlignHCenter | Qt::AlignTop, notes);
}

void MapPlot::drawMap(QPainter& painter, const QRectF& area) const
{
    const QTransform toDevice = painter.deviceTransform();
    const bool upright = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    if (painter.paintEngine()->type() != QPaintEngine::Raster || !upright) {
        // A PDF page keeps the map's own pixels and lets the reader smooth them.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_image);
        return;
    }
    // On the screen and in a PNG, scaled here to the device's pixels and drawn
    // pixel for pixel: the raster engine's own smooth scaling waits on helper
    // threads, and painting must not wait where none can be started.
    const QRectF target = toDevice.mapRect(area);
    if (target != m_scaledTarget || m_image.cacheKey() != m_scaledFrom) {
        m_scaled = scaledSmoothly(m_image, target, target.toAlignedRect());
        m_scaledTarget = target;
        m_scaledFrom = m_image.cacheKey();
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(toDevice.inverted().mapRect(QRectF(target.toAlignedRect())), m_scaled);
}

void MapPlot::drawSigma(QPainter& painter, const QRectF& area,
                        const model::RegistrationAnalysis& analysis) const
{
    if (!(analysis.cellMicrometres > 0) || !(analysis.sigmaMicrometres > 0))
        return;
    // The map wraps, so dot-on-dot is every corner; each gets its circle and
    // the area's clip keeps the quarter that lies on the map.
    const double radius = analysis.sigmaMicrometres / analysis.cellMicrometres * area.width();
    if (!std::isfinite(radius) || radius > 1e6)
        return;
    QPen pen(Qt::white, 1.5, Qt::DashLine);
    drawOutlined(painter, pen, [&] {
        for (const QPointF& corner : {area.bottomLeft(), area.bottomRight(), area.topLeft(), area.topRight()})
            painter.drawEllipse(corner, radius, radius);
    });
}

void MapPlot::drawLegend(QPainter& painter, const QRectF& bar, const PlotColours& colours,
                         const Scale& scale) const
{
    // Upright beside the map, lying below it; the least coverage at the
    // bottom or on the left.
    const bool upright = bar.height() > bar.width();
    const QFontMetricsF metrics = metricsOf(painter);
    const double line = metrics.height();
    const double gap = labelGap(metrics);
    const double low = scale.low;
    const double high = scale.high;
    // The unit under an upright bar, after the largest value of one lying down.
    const QString unit = scale.colourShift ? tr("ΔE00") : tr("%");
    const QString unitAfter = scale.colourShift ? QString() : tr(" %");
    painter.save();
    painter.setPen(colours.text);
    painter.setBrush(Qt::NoBrush);
    if (scale.flat) {
        // One colour and one figure: the same value twice would say nothing.
        const QRectF swatch = upright
                                  ? QRectF(bar.left(), bar.center().y() - line, bar.width(), 2 * line)
                                  : QRectF(bar.center().x() - 2 * line, bar.top(), 4 * line, bar.height());
        painter.fillRect(swatch, scale.predicted ? scaleColour(scale, 0)
                                                 : mapColour(scale.colourShift ? 0.0 : low / 100));
        painter.drawRect(swatch);
        painter.drawText(QRectF(swatch.right() + gap, swatch.top(), 1000, swatch.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, scaleText(scale, low));
        painter.restore();
        return;
    }
    QLinearGradient gradient(upright ? bar.bottomLeft() : bar.topLeft(),
                             upright ? bar.topLeft() : bar.topRight());
    // The ramp's stops, or enough of the predicted colours to follow them.
    constexpr int PredictedStops = 16;
    const std::size_t stopCount = scale.predicted ? PredictedStops + 1 : rampStops().size();
    for (std::size_t k = 0; k < stopCount; ++k) {
        const double t = double(k) / double(stopCount - 1);
        gradient.setColorAt(t, scale.predicted ? scaleColour(scale, t) : rampStops()[k]);
    }
    painter.fillRect(bar, gradient);
    painter.drawRect(bar);

    const double length = upright ? bar.height() : bar.width();
    auto at = [&](double value) { return (value - low) / (high - low) * length; };
    const QString lowText = figureText(low);
    const QString highText = figureText(high);
    if (upright) {
        auto mark = [&](double value, const QString& text) {
            const double y = bar.bottom() - at(value);
            painter.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 3, y));
            painter.drawText(QRectF(bar.right() + 4, y - line / 2, 1000, line),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        };
        mark(high, highText);
        mark(low, lowText);
        // The mean's label only where it keeps half a line from both ends.
        const double mean = at(scale.mean);
        if (length - mean >= 1.5 * line && mean >= 1.5 * line)
            mark(scale.mean, tr("mean"));
        painter.drawText(QRectF(bar.left() - 2 * line, bar.bottom() + 2, 5 * line, line),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, unit);
    } else {
        const double top = bar.bottom() + 3;
        auto mark = [&](double value) {
            const double x = bar.left() + at(value);
            painter.drawLine(QPointF(x, bar.bottom()), QPointF(x, top));
        };
        mark(low);
        mark(high);
        const QString highLabel = scale.colourShift ? tr("ΔE00 %1").arg(highText) : highText + unitAfter;
        const double lowEnd = bar.left() + metrics.horizontalAdvance(lowText);
        const double highStart = bar.right() - metrics.horizontalAdvance(highLabel);
        painter.drawText(QRectF(bar.left(), top, bar.width(), line), Qt::AlignLeft | Qt::TextSingleLine,
                         lowText);
        if (highStart - lowEnd >= gap)
            painter.drawText(QRectF(bar.left(), top, bar.width(), line), Qt::AlignRight | Qt::TextSingleLine,
                             highLabel);
        // The mean's label where it keeps a space from both ends.
        const QString meanText = tr("mean");
        const double meanWidth = metrics.horizontalAdvance(meanText);
        const double meanX = bar.left() + at(scale.mean);
        if (meanX - meanWidth / 2 - lowEnd >= gap && highStart - (meanX + meanWidth / 2) >= gap) {
            mark(scale.mean);
            painter.drawText(QRectF(meanX - meanWidth / 2, top, meanWidth, line), Qt::AlignCenter, meanText);
        }
    }
    painter.restore();
}

} // namespace plots
