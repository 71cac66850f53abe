#include "ui/plots/PlotFrame.h"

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
                     const QMarginsF& reserve, Shape shape)
    : m_metrics(metrics)
    , m_bounds(bounds)
    , m_x(usable(x))
    , m_y(usable(y))
{
    const double line = metrics.height();
    const double gap = labelGap(metrics);
    // Above: half a tick label, which is centred on the top tick.  Below: the
    // tick labels, the axis title and the reserve.  Left: the rotated axis
    // title, the widest tick label and the tick.  Right: room for half of the
    // last tick label.
    const double top = bounds.top() + reserve.top() + line / 2 + 1;
    const double bottom = bounds.bottom() - reserve.bottom() - (xLabelTop() + line + gap / 2 + line + 2);
    const double right = bounds.right() - reserve.right() - 1.5 * metrics.horizontalAdvance(QLatin1Char('0'));
    const double height = std::max(1.0, bottom - top);
    auto leftFor = [&](const QVector<Tick>& ticks) {
        return bounds.left() + reserve.left() + 2 + line + gap / 2 + widest(ticks, metrics) + 2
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
    return QRectF(m_bounds.left() + 2, titleTop + (1 + line) * height + 2, m_bounds.width() - 4, height);
}

void PlotFrame::drawAxes(QPainter& painter, const PlotColours& colours, const QString& xTitle,
                         const QString& yTitle) const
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
    drawFittedText(painter,
                   QRectF(m_area.left(), m_area.bottom() + xLabelTop() + line + labelGap(m_metrics) / 2,
                          m_area.width(), line),
                   Qt::AlignHCenter | Qt::AlignTop, xTitle);
    // The y title turned to read upwards, centred on the area, at the left edge.
    double labelsLeft = m_area.left() - tick - 2;
    for (const QRectF& box : yBoxes)
        labelsLeft = std::min(labelsLeft, box.left());
    const double titleBottom = labelsLeft - labelGap(m_metrics) / 2;
    painter.translate(titleBottom, m_area.bottom());
    painter.rotate(-90);
    drawFittedText(painter, QRectF(0, -line, m_area.height(), line), Qt::AlignHCenter | Qt::AlignBottom,
                   yTitle);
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
    const double height = metricsOf(painter).height();
    drawFittedText(painter, QRectF(bounds.left() + 2, bounds.top() + 2, bounds.width() - 4, height),
                   Qt::AlignHCenter | Qt::AlignTop, title);
    painter.restore();
    return height + 4;
}

void drawFittedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QString shown = metricsOf(painter).elidedText(text, Qt::ElideRight, box.width());
    painter.save();
    // Rounding in the font's advances must not spill a pixel over the edge.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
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
