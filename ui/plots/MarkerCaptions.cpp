#include "ui/plots/MarkerCaptions.h"

#include "ui/plots/FreeSpace.h"

#include <algorithm>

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
                            const QVector<double>& xs, const QVector<double>& widths, double line, double gap)
{
    FreeSpace space(area.adjusted(1, 1, -1, -1));
    space.addPolyline(curve);
    for (double x : xs)
        space.addLine(QLineF(x, area.top(), x, area.bottom()));

    CaptionPlaces places;
    QVector<QVector<QRectF>> rows; // the captions above the area, row by row
    for (qsizetype k = 0; k < xs.size(); ++k) {
        const double x = xs[k];
        const double width = widths[k];
        if (const auto box = space.firstFree(captionCandidates(area, x, width, line))) {
            space.addBox(*box);
            places.boxes.append(*box);
            continue;
        }
        const double shown = std::min(bounds.width(), width);
        QRectF box(std::clamp(x - shown / 2, bounds.left(), bounds.right() - shown), bounds.top(), shown,
                   line);
        auto clashes = [&](const QRectF& other) { return box.adjusted(-gap, 0, gap, 0).intersects(other); };
        qsizetype row = 0;
        while (row < rows.size() && std::any_of(rows[row].begin(), rows[row].end(), clashes))
            box.moveTop(bounds.top() + ++row * line);
        if (row == rows.size())
            rows.append(QVector<QRectF>());
        rows[row].append(box);
        places.boxes.append(box);
    }
    places.rowsAbove = int(rows.size());
    return places;
}

} // namespace plots
