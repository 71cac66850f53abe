#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

namespace plots {

// Where the captions of vertical marker lines go.
struct CaptionPlaces {
    QVector<QRectF> boxes; // one per marker, in the order given
    int rowsAbove = 0;     // rows of lines above the area that captions take
};

// One caption per marker line at `xs` (each running the area's height), of
// the given sizes, each a whole number of `line`s high: inside the area beside
// its line where neither the curve nor any marker line crosses it and no other
// caption is; otherwise centred over its line (kept within `bounds`) in the
// first row above the area (rows a line high from the top of `bounds` down)
// where it keeps `gap` from the captions there.  `rowsAbove` counts the rows
// the captions above the area take.
CaptionPlaces placeCaptions(const QRectF& area, const QRectF& bounds, const QPolygonF& curve,
                            const QVector<double>& xs, const QVector<QSizeF>& sizes, double line, double gap);

} // namespace plots
