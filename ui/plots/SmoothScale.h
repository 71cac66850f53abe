#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

namespace plots {

// The opaque `source` stretched over `target` and sampled at the pixels of
// `pixels` (both in the same, device, coordinates), with the look of Qt's
// smooth transformation: where it shrinks, each pixel is the mean of the
// source area it covers; where it grows, the bilinear blend of its four
// nearest source pixels, the edges repeated.  All on the calling thread: Qt's
// own smooth scaling of a large image hands slices to helper threads and waits
// for them, forever where no thread can be started.
QImage scaledSmoothly(const QImage& source, const QRectF& target, const QRect& pixels);

} // namespace plots
