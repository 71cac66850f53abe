/*
 * Records lines and boxes already drawn and tests candidate boxes against them. A box is free when
 * it lies inside the area and, grown by the margin on every side, neither overlaps a stored box
 * nor is crossed by a stored line. firstFree returns the first free candidate, so callers list
 * candidates in order of preference.
 */
#include "ui/plots/FreeSpace.h"

#include <array>

namespace plots {

namespace {

// A segment crosses the box when one of its ends lies inside it or it meets one of the box's four
// edges; a segment passing right through meets two edges.
bool crosses(const QLineF& line, const QRectF& box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    // Wholly beside the box: the common case, decided without intersections.
    const QRectF bounds = QRectF(line.p1(), line.p2()).normalized();
    if (bounds.right() < box.left() || bounds.left() > box.right() || bounds.bottom() < box.top()
        || bounds.top() > box.bottom())
        return false;
    const std::array<QLineF, 4> edges{
        QLineF(box.topLeft(), box.topRight()), QLineF(box.topRight(), box.bottomRight()),
        QLineF(box.bottomRight(), box.bottomLeft()), QLineF(box.bottomLeft(), box.topLeft())};
    for (const QLineF& edge : edges) {
        // A bounded intersection counts only a meeting point that lies on both segments, not one
        // on their extensions.
        if (line.intersects(edge) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

} // namespace

FreeSpace::FreeSpace(const QRectF& area, double margin)
    : m_area(area)
    , m_margin(margin)
{
}

void FreeSpace::addLine(const QLineF& line) { m_lines.append(line); }

void FreeSpace::addPolyline(const QPolygonF& polyline)
{
    // Consecutive points become segments, so a polyline of fewer than two points adds nothing.
    for (qsizetype k = 1; k < polyline.size(); ++k)
        m_lines.append(QLineF(polyline[k - 1], polyline[k]));
}

void FreeSpace::addBox(const QRectF& box) { m_boxes.append(box); }

bool FreeSpace::isFree(const QRectF& box) const
{
    // The box itself must lie within the area; only the grown box is tested against what is drawn,
    // so the margin may reach past the area.
    if (!m_area.contains(box))
        return false;
    const QRectF guarded = box.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    for (const QRectF& other : m_boxes) {
        if (guarded.intersects(other))
            return false;
    }
    for (const QLineF& line : m_lines) {
        if (crosses(line, guarded))
            return false;
    }
    return true;
}

std::optional<QRectF> FreeSpace::firstFree(const QVector<QRectF>& candidates) const
{
    for (const QRectF& candidate : candidates) {
        if (isFree(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace plots
