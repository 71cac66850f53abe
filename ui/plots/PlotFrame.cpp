#include "ui/plots/PlotFrame.h"

#include "ui/plots/WrappedText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plots {

namespace {

double widest(const QVector<Tick>& ticks, const QFontMetricsF& metrics)
{
    double width = 0;
    for (const Tick& tick : ticks)
        width = std::max(width, metrics.horizontalAdvance(tick.text));
    return width;
}

// A flat range still needs room to draw in.
Range usable(Range range)
{
    if (!(range.high > range.low))
        return {range.low - 1, range.low + 1};
    return range;
}

} // namespace

PlotFrame::PlotFrame(const QRectF& bounds, Range x, Range y, const QFontMetricsF& metrics,
                     const QMarginsF& reserve, Shape shape, const Titles& titles)
    : m_metrics(metrics)
    , m_bounds(bounds)
    , m_x(usable(x))
    , m_y(usable(y))
    , m_xTitle(wrapText(titles.x, widthBelow(), metrics))
{
    const double line = metrics.height();
    const double gap = labelGap(metrics);
    // Above: half a tick label, which is centred on the top tick.  Below: the
    // tick labels, the axis title and the reserve.  Left: the rotated axis
    // title, the widest tick label and the tick.  Right: room for half of the
    // last tick label.  The titles may run past the area along its sides,
    // so each wraps in the length of the view: the x title in its width, the
    // y title in its height above the x title and the reserve.
    const double xTitleLines = std::max<double>(1, m_xTitle.size());
    const double top = bounds.top() + reserve.top() + line / 2 + 1;
    const double bottom =
        bounds.bottom() - reserve.bottom() - (xLabelTop() + line + gap / 2 + xTitleLines * line + 2);
    const double right = bounds.right() - reserve.right() - 1.5 * metrics.horizontalAdvance(QLatin1Char('0'));
    const double height = std::max(1.0, bottom - top);
    m_yTitleBottom = bounds.bottom() - reserve.bottom() - xTitleLines * line - 2;
    m_yTitle = wrapText(titles.y, m_yTitleBottom - bounds.top(), metrics);
    const double yTitleLines = std::max<double>(1, m_yTitle.size());
    auto leftFor = [&](const QVector<Tick>& ticks) {
        return bounds.left() + reserve.left() + 2 + yTitleLines * line + gap / 2 + widest(ticks, metrics) + 2
               + tickLength();
    };

    m_yTicks = chooseTicks(m_y, height, metrics, Qt::Vertical, line / 2, line / 2);
    double left = leftFor(m_yTicks);
    double width = std::max(1.0, right - left);
    m_area = QRectF(left, top, width, height);
    if (shape == Shape::Square) {
        // The side the tighter direction allows; the labels of a shorter
        // axis may be fewer and narrower, so measure once more.
        for (int pass = 0; pass < 2; ++pass) {
            const double side = std::max(1.0, std::min(width, height));
            m_yTicks = chooseTicks(m_y, side, metrics, Qt::Vertical, line / 2, line / 2);
            left = leftFor(m_yTicks);
            width = std::max(1.0, right - left);
        }
        const double side = std::max(1.0, std::min(width, height));
        m_area = QRectF(left + (width - side) / 2, top + (height - side) / 2, side, side);
        m_yTicks = chooseTicks(m_y, side, metrics, Qt::Vertical, line / 2, line / 2);
    }
    const double before = m_area.left() - bounds.left();
    const double after = bounds.right() - reserve.right() - m_area.right();
    m_xTicks = chooseTicks(m_x, m_area.width(), metrics, Qt::Horizontal, before, after);
}

double PlotFrame::tickLength() const { return std::max(3.0, std::round(m_metrics.height() * 0.3)); }

double PlotFrame::xLabelTop() const
{
    // Far enough down that the first label clears the lowest y label, which
    // hangs half a line below the bottom of the area.
    return std::max(tickLength() + 2, m_metrics.height() / 2 + 2);
}

double PlotFrame::px(double x) const
{
    return m_area.left() + (x - m_x.low) / (m_x.high - m_x.low) * m_area.width();
}

double PlotFrame::py(double y) const
{
    return m_area.bottom() - (y - m_y.low) / (m_y.high - m_y.low) * m_area.height();
}

QVector<QRectF> PlotFrame::xLabelBoxes() const
{
    QVector<QRectF> boxes;
    for (const Tick& tick : m_xTicks) {
        const double width = m_metrics.horizontalAdvance(tick.text);
        boxes.append(
            QRectF(px(tick.value) - width / 2, m_area.bottom() + xLabelTop(), width, m_metrics.height()));
    }
    return boxes;
}

QVector<QRectF> PlotFrame::yLabelBoxes() const
{
    QVector<QRectF> boxes;
    for (const Tick& tick : m_yTicks) {
        const double width = m_metrics.horizontalAdvance(tick.text);
        boxes.append(QRectF(m_area.left() - tickLength() - 2 - width, py(tick.value) - m_metrics.height() / 2,
                            width, m_metrics.height()));
    }
    return boxes;
}

QRectF PlotFrame::lineBelow(int line) const
{
    const double height = m_metrics.height();
    const double titleTop = m_area.bottom() + xLabelTop() + height + labelGap(m_metrics) / 2;
    const double titleLines = std::max<double>(1, m_xTitle.size());
    return QRectF(m_bounds.left() + 2, titleTop + (titleLines + line) * height + 2, widthBelow(), height);
}

namespace {

// Where a title `length` long starts along an axis that runs from `start`
// for `span`: centred on the axis, moved only as far as keeps it within
// `low`..`high`.
double titleStart(double start, double span, double length, double low, double high)
{
    const double centred = start + (span - length) / 2;
    return std::max(low, std::min(centred, high - length));
}

} // namespace

void PlotFrame::drawAxes(QPainter& painter, const PlotColours& colours) const
{
    painter.save();
    painter.setPen(QPen(colours.text, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_area);

    const double tick = tickLength();
    const QVector<QRectF> xBoxes = xLabelBoxes();
    for (qsizetype k = 0; k < m_xTicks.size(); ++k) {
        const double x = px(m_xTicks[k].value);
        painter.drawLine(QPointF(x, m_area.bottom()), QPointF(x, m_area.bottom() + tick));
        painter.drawText(xBoxes[k], Qt::AlignCenter | Qt::TextSingleLine, m_xTicks[k].text);
    }
    const QVector<QRectF> yBoxes = yLabelBoxes();
    for (qsizetype k = 0; k < m_yTicks.size(); ++k) {
        const double y = py(m_yTicks[k].value);
        painter.drawLine(QPointF(m_area.left() - tick, y), QPointF(m_area.left(), y));
        painter.drawText(yBoxes[k], Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_yTicks[k].text);
    }

    const double line = m_metrics.height();
    const double xLength = std::max(m_area.width(), widestLine(m_xTitle, m_metrics));
    const double xLeft = titleStart(m_area.left(), m_area.width(), xLength, m_bounds.left() + 2,
                                    m_bounds.left() + 2 + widthBelow());
    drawLines(painter,
              QRectF(xLeft, m_area.bottom() + xLabelTop() + line + labelGap(m_metrics) / 2, xLength,
                     line * double(m_xTitle.size())),
              Qt::AlignHCenter | Qt::AlignTop, m_xTitle);
    // The y title turned to read upwards, centred on the area, at the left
    // edge; its first line farthest from the axis.
    double labelsLeft = m_area.left() - tick - 2;
    for (const QRectF& box : yBoxes)
        labelsLeft = std::min(labelsLeft, box.left());
    const double titleBottom = labelsLeft - labelGap(m_metrics) / 2;
    painter.translate(titleBottom, m_area.bottom());
    painter.rotate(-90);
    // Turned, x runs up from the area's bottom edge.
    const double yLength = std::max(m_area.height(), widestLine(m_yTitle, m_metrics));
    const double yStart = titleStart(0, m_area.height(), yLength, m_area.bottom() - m_yTitleBottom,
                                     m_area.bottom() - m_bounds.top());
    const double block = line * double(m_yTitle.size());
    drawLines(painter, QRectF(yStart, -block, yLength, block), Qt::AlignHCenter | Qt::AlignTop, m_yTitle);
    painter.restore();
}

QFontMetricsF metricsOf(const QPainter& painter)
{
    return painter.device() ? QFontMetricsF(painter.font(), painter.device()) : QFontMetricsF(painter.font());
}

double drawTitle(QPainter& painter, const QRectF& bounds, const QString& title, const QColor& colour)
{
    painter.save();
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(colour);
    const double height = std::max(
        metricsOf(painter).height(),
        drawWrappedText(painter,
                        QRectF(bounds.left() + 2, bounds.top() + 2, bounds.width() - 4, bounds.height() - 4),
                        Qt::AlignHCenter | Qt::AlignTop, title));
    painter.restore();
    return height + 4;
}

void drawHaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& colour,
                  const QColor& halo)
{
    QPainterPath path;
    path.addText(baseline, painter.font(), text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = std::max(2.0, metricsOf(painter).height() / 5);
    painter.strokePath(path, QPen(halo, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, colour);
    painter.restore();
}

} // namespace plots
