#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <optional>

namespace plots {

// What is already drawn in a plot, for placing captions and legends where
// no line crosses them: lines, curves and boxes, each with a margin.
class FreeSpace {
public:
    // Boxes must lie within `area` to count as free.
    explicit FreeSpace(const QRectF& area, double margin = 2);

    void addLine(const QLineF& line);
    void addPolyline(const QPolygonF& polyline);
    void addBox(const QRectF& box);

    // True when the box lies within the area and touches nothing added.
    bool isFree(const QRectF& box) const;
    // The first free box among the candidates, in the order given.
    std::optional<QRectF> firstFree(const QVector<QRectF>& candidates) const;

private:
    QRectF m_area;
    double m_margin;
    QVector<QLineF> m_lines;
    QVector<QRectF> m_boxes;
};

} // namespace plots
