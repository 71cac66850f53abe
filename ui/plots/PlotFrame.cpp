#include "ui/plots/PlotFrame.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plots {

QVector<double> niceTicks(Range range, int most)
{
    QVector<double> ticks;
    const double span = range.high - range.low;
    if (!(span > 0) || !std::isfinite(span) || most < 2)
        return ticks;
    const double rough = span / (most - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= rough)
            break;
    }
    for (double tick = std::ceil(range.low / step) * step; tick <= range.high + step * 1e-9; tick += step)
        ticks.append(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    return ticks;
}

QString tickText(double value, double step, QChar decimal)
{
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    QString text = QString::number(value, 'f', decimals);
    return text.replace(QLatin1Char('.'), decimal);
}

PlotFrame::PlotFrame(const QRectF& area, Range x, Range y, QChar decimal)
    : m_area(area)
    , m_x(x)
    , m_y(y)
    , m_decimal(decimal)
{
    // A flat range still needs room to draw in.
    if (!(m_x.high > m_x.low))
        m_x = {m_x.low - 1, m_x.low + 1};
    if (!(m_y.high > m_y.low))
        m_y = {m_y.low - 1, m_y.low + 1};
}

double PlotFrame::px(double x) const
{
    return m_area.left() + (x - m_x.low) / (m_x.high - m_x.low) * m_area.width();
}

double PlotFrame::py(double y) const
{
    return m_area.bottom() - (y - m_y.low) / (m_y.high - m_y.low) * m_area.height();
}

void PlotFrame::drawAxes(QPainter& painter, const QString& xTitle, const QString& yTitle) const
{
    painter.save();
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_area);

    const QVector<double> xTicks = niceTicks(m_x, 6);
    const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1;
    for (double tick : xTicks) {
        const double x = px(tick);
        painter.drawLine(QPointF(x, m_area.bottom()), QPointF(x, m_area.bottom() + 4));
        const QString text = tickText(tick, xStep, m_decimal);
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QPointF(x - width / 2, m_area.bottom() + 5 + metrics.ascent()), text);
    }
    const QVector<double> yTicks = niceTicks(m_y, 6);
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
    for (double tick : yTicks) {
        const double y = py(tick);
        painter.drawLine(QPointF(m_area.left() - 4, y), QPointF(m_area.left(), y));
        const QString text = tickText(tick, yStep, m_decimal);
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QPointF(m_area.left() - 6 - width, y + metrics.ascent() / 2 - 1), text);
    }

    drawFittedText(painter,
                   QRectF(m_area.left(), m_area.bottom() + 8 + 2 * metrics.height() - metrics.ascent(),
                          m_area.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop, xTitle);
    painter.translate(m_area.left() - 10 - metrics.horizontalAdvance(QStringLiteral("100.0")),
                      m_area.center().y());
    painter.rotate(-90);
    painter.drawText(QPointF(-metrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
    painter.restore();
}

void drawTitle(QPainter& painter, const QRectF& bounds, const QString& title)
{
    painter.save();
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    drawFittedText(
        painter,
        QRectF(bounds.left() + 2, bounds.top() + 2, bounds.width() - 4, QFontMetricsF(bold).height()),
        Qt::AlignHCenter | Qt::AlignTop, title);
    painter.restore();
}

void drawFittedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QFontMetricsF metrics(painter.font());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    painter.save();
    // Rounding in the font's advances must not spill a pixel over the edge.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, shown);
    painter.restore();
}

void drawVerticalMarker(QPainter& painter, const PlotFrame& frame, double x, const QColor& colour,
                        Qt::PenStyle style, const QString& caption, int captionRow)
{
    const double at = frame.px(x);
    if (!std::isfinite(at))
        return;
    painter.save();
    painter.setPen(QPen(colour, 1.5, style));
    painter.drawLine(QPointF(at, frame.area().top()), QPointF(at, frame.area().bottom()));
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(caption);
    // Captions stay inside the area: right of the line, or left of it near the right edge.
    double left = at + 3;
    if (left + width > frame.area().right() - 2)
        left = std::max(at - 3 - width, frame.area().left() + 2);
    const double top = frame.area().top() + 3 + captionRow * metrics.height();
    painter.fillRect(QRectF(left - 1, top, width + 2, metrics.height()), QColor(255, 255, 255, 210));
    painter.setPen(colour);
    painter.drawText(QPointF(left, top + metrics.ascent()), caption);
    painter.restore();
}

} // namespace plots
