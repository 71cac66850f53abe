#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace plots {

// A value range along one axis of a plot.
struct Range {
    double low = 0;
    double high = 1;
};

// Round tick positions (1, 2 or 5 times a power of ten apart) within the range.
QVector<double> niceTicks(Range range, int most);

// A tick value as text with the given decimal separator and just the
// decimals the tick step needs.
QString tickText(double value, double step, QChar decimal);

// The plotting area of a view: maps data coordinates to pixels and draws the
// axes, ticks and titles around it.
class PlotFrame {
public:
    // Tick labels are written with `decimal` as the decimal separator.
    PlotFrame(const QRectF& area, Range x, Range y, QChar decimal);

    const QRectF& area() const { return m_area; }
    Range x() const { return m_x; }
    Range y() const { return m_y; }
    double px(double x) const;
    double py(double y) const;
    QPointF point(double x, double y) const { return {px(x), py(y)}; }

    void drawAxes(QPainter& painter, const QString& xTitle, const QString& yTitle) const;

private:
    QRectF m_area;
    Range m_x;
    Range m_y;
    QChar m_decimal;
};

// The view's title, centred at the top; shortened with an ellipsis when the
// view is narrower than it.
void drawTitle(QPainter& painter, const QRectF& bounds, const QString& title);

// Writes one line of text aligned within `box` in the painter's font, cut short
// with an ellipsis where it is wider than the box, so nothing is drawn outside
// it.  A narrow view otherwise loses both ends of a centred line and the start
// of a right-aligned one.
void drawFittedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text);

// A vertical marker line with its caption written along the top of the area.
void drawVerticalMarker(QPainter& painter, const PlotFrame& frame, double x, const QColor& colour,
                        Qt::PenStyle style, const QString& caption, int captionRow);

// Colours shared by the views, readable on white and in grey print.
namespace colours {
inline const QColor minimum{0x1f, 0x4e, 0x9c};
inline const QColor average{0xc0, 0x39, 0x2b};
inline const QColor maximum{0x2e, 0x7d, 0x32};
inline const QColor mean{0x6a, 0x1b, 0x9a};
inline const QColor band{0xff, 0xc1, 0x07, 0x50};
inline const QColor axisCurve{0x1f, 0x77, 0xb4};
inline const QColor diagonalCurve{0xe6, 0x55, 0x0d};
} // namespace colours

} // namespace plots
