#include "ui/plots/MarkerCaptions.h"

#include "ui/plots/FreeSpace.h"

#include <algorithm>
#include <cmath>

namespace plots {

namespace {

// Boxes for a caption beside the line at `x`: right of it, then left of it,
// in every row from the top down, then from the bottom up.
QVector<QRectF> captionCandidates(const QRectF& area, double x, double width, double height)
{
    QVector<QRectF> candidates;
    const int rows = std::max(1, int((area.height() - 4) / height));
    for (int order = 0; order < 2 * rows; ++order) {
        const int row = order % 2 == 0 ? order / 2 : rows - 1 - order / 2;
        const double top = area.top() + 2 + row * height;
        candidates.append(QRectF(x + 4, top, width, height));
        candidates.append(QRectF(x - 4 - width, top, width, height));
    }
    return candidates;
}

} // namespace

CaptionPlaces placeCaptions(const QRectF& area, const QRectF& bounds, const QPolygonF& curve,
                            const QVector<double>& xs, const QVector<QSizeF>& sizes, double line, double gap)
{
    FreeSpace space(area.adjusted(1, 1, -1, -1));
    space.addPolyline(curve);
    for (double x : xs)
        space.addLine(QLineF(x, area.top(), x, area.bottom()));

    CaptionPlaces places;
    QVector<QRectF> above; // the captions above the area
    for (qsizetype k = 0; k < xs.size(); ++k) {
        const double x = xs[k];
        const QSizeF size = sizes[k];
        if (const auto box = space.firstFree(captionCandidates(area, x, size.width(), size.height()))) {
            space.addBox(*box);
            places.boxes.append(*box);
            continue;
        }
        // The caller wraps a caption to the bounds' width: it fits once kept inside them.
        const double width = std::min(bounds.width(), size.width());
        QRectF box(std::clamp(x - width / 2, bounds.left(), bounds.right() - width), bounds.top(), width,
                   size.height());
        auto clashes = [&](const QRectF& other) { return box.adjusted(-gap, 0, gap, 0).intersects(other); };
        int row = 0;
        while (std::any_of(above.begin(), above.end(), clashes))
            box.moveTop(bounds.top() + ++row * line);
        above.append(box);
        places.boxes.append(box);
        const int lines = std::max(1, int(std::lround(size.height() / line)));
        places.rowsAbove = std::max(places.rowsAbove, row + lines);
    }
    return places;
}

} // namespace plots
