#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QVector>

namespace plots {

// Where the captions of vertical marker lines go.
struct CaptionPlaces {
    QVector<QRectF> boxes; // one per marker, in the order given
    int rowsAbove = 0;     // rows of captions above the area
};

// One caption per marker line at `xs` (each running the area's height), of
// the given widths and one `line` high: inside the area beside its line where
// neither the curve nor any marker line crosses it and no other caption is;
// otherwise centred over its line in the first row above the area (rows from
// the top of `bounds` down) where it keeps `gap` from the captions there.
CaptionPlaces placeCaptions(const QRectF& area, const QRectF& bounds, const QPolygonF& curve,
                            const QVector<double>& xs, const QVector<double>& widths, double line,
                            double gap);

} // namespace plots
