#include "ui/plots/SmoothScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plots {

namespace {

// The source pixels one output pixel takes, with their weights summing to 1.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// For `count` output pixels whose first starts at `start`, a source of `size`
// pixels laid over `origin` .. `origin + extent`.
std::vector<Taps> axisTaps(int count, double start, double origin, double extent, int size)
{
    std::vector<Taps> taps(std::size_t(std::max(0, count)));
    const double perPixel = size / extent; // source pixels per output pixel
    for (int i = 0; i < count; ++i) {
        Taps& tap = taps[std::size_t(i)];
        const double centre = (start + i + 0.5 - origin) * perPixel; // in source pixels
        if (perPixel > 1) {
            // Shrinking: the mean over the footprint, edge pixels by their share.
            const double from = std::clamp(centre - perPixel / 2, 0.0, double(size));
            const double to = std::clamp(centre + perPixel / 2, 0.0, double(size));
            int first = std::min(int(std::floor(from)), size - 1);
            const int last = std::max(first, std::min(int(std::ceil(to)) - 1, size - 1));
            double total = 0;
            for (int k = first; k <= last; ++k) {
                const double share = std::max(0.0, std::min(to, k + 1.0) - std::max(from, double(k)));
                tap.weights.push_back(float(share));
                total += share;
            }
            if (!(total > 0)) { // a footprint wholly outside: the nearest edge pixel
                first = std::clamp(int(std::floor(centre)), 0, size - 1);
                tap.weights.assign(1, 1.0f);
                total = 1;
            }
            for (float& weight : tap.weights)
                weight = float(weight / total);
            tap.first = first;
        } else {
            // Growing: between the two nearest pixel centres, the edges repeated.
            const double x = centre - 0.5;
            const int left = int(std::floor(x));
            const float f = float(x - left);
            const int a = std::clamp(left, 0, size - 1);
            const int b = std::clamp(left + 1, 0, size - 1);
            tap.first = a;
            if (b == a)
                tap.weights.assign(1, 1.0f);
            else
                tap.weights = {1.0f - f, f};
        }
    }
    return taps;
}

} // namespace

QImage scaledSmoothly(const QImage& source, const QRectF& target, const QRect& pixels)
{
    if (source.isNull() || pixels.isEmpty() || !(target.width() > 0) || !(target.height() > 0))
        return {};
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    const int w = pixels.width();
    const int h = pixels.height();
    const std::vector<Taps> across = axisTaps(w, pixels.left(), target.left(), target.width(), rgb.width());
    const std::vector<Taps> down = axisTaps(h, pixels.top(), target.top(), target.height(), rgb.height());

    // Across first, every source row into floats, then down into the result.
    std::vector<float> rows(std::size_t(rgb.height()) * std::size_t(w) * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        float* out = rows.data() + std::size_t(y) * std::size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            const Taps& tap = across[std::size_t(x)];
            float r = 0, g = 0, b = 0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const QRgb pixel = line[tap.first + int(k)];
                r += tap.weights[k] * float(qRed(pixel));
                g += tap.weights[k] * float(qGreen(pixel));
                b += tap.weights[k] * float(qBlue(pixel));
            }
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
    }
    QImage result(w, h, QImage::Format_RGB32);
    if (result.isNull()) // no memory left for it: nothing is drawn
        return {};
    std::vector<float> sum(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        const Taps& tap = down[std::size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const float* row = rows.data() + std::size_t(tap.first + int(k)) * std::size_t(w) * 3;
            for (std::size_t c = 0; c < sum.size(); ++c)
                sum[c] += tap.weights[k] * row[c];
        }
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto channel = [](float v) { return std::clamp(int(v + 0.5f), 0, 255); };
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(channel(sum[3 * std::size_t(x)]), channel(sum[3 * std::size_t(x) + 1]),
                           channel(sum[3 * std::size_t(x) + 2]));
    }
    return result;
}

} // namespace plots
