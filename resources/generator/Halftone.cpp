#include "resources/generator/Halftone.h"

#include <cmath>
#include <functional>

namespace assets {

namespace {

// Share of each of red, green and blue that an ink lets through (1 is paper white).
struct Ink {
    double red;
    double green;
    double blue;
};

constexpr Ink cyan{0.0, 158.0 / 255.0, 224.0 / 255.0};
constexpr Ink magenta{228.0 / 255.0, 0.0, 124.0 / 255.0};

// One plate: round dots centred at ((i + shift) * cell, (j + shift) * cell).  A
// dot's radius may depend on where its centre lies, and stays below half a cell
// so that only the nearest centre can cover a point.
struct Screen {
    double cell;
    double shift;
    std::function<double(double centreX, double centreY)> radius;
};

// Each pixel is sampled on a 4 x 4 grid, so its coverage is 0 to 16 sixteenths.
constexpr int samplesPerSide = 4;
constexpr int samplesPerPixel = samplesPerSide * samplesPerSide;

int coveredSamples(const Screen& screen, int x, int y)
{
    int covered = 0;
    for (int sy = 0; sy < samplesPerSide; ++sy) {
        for (int sx = 0; sx < samplesPerSide; ++sx) {
            const double px = x + (sx + 0.5) / samplesPerSide;
            const double py = y + (sy + 0.5) / samplesPerSide;
            const double cx = (std::round(px / screen.cell - screen.shift) + screen.shift) * screen.cell;
            const double cy = (std::round(py / screen.cell - screen.shift) + screen.shift) * screen.cell;
            const double r = screen.radius(cx, cy);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r)
                ++covered;
        }
    }
    return covered;
}

// The radius that makes a dot cover the given share of its cell.
double radiusForCoverage(double coverage, double cell)
{
    constexpr double pi = 3.14159265358979323846;
    return cell * std::sqrt(coverage / pi);
}

// Overprinting multiplies what the two inks let through; a pixel partly covered
// by an ink lets through the matching mix of ink and paper.
QRgb overprint(double cyanCoverage, double magentaCoverage)
{
    auto channel = [&](double c, double m) {
        const double through = (1.0 - cyanCoverage * (1.0 - c)) * (1.0 - magentaCoverage * (1.0 - m));
        return int(std::lround(255.0 * through));
    };
    return qRgb(channel(cyan.red, magenta.red), channel(cyan.green, magenta.green),
                channel(cyan.blue, magenta.blue));
}

} // namespace

QImage drawAboutPicture()
{
    constexpr int side = 128;
    constexpr double cell = side / 6.0; // six dots across each way
    // Tints from 8 % to 63 % across the picture: below 78.5 % a dot stays
    // inside its own cell.
    auto tint = [](double position) { return 0.08 + 0.55 * position / side; };
    const Screen cyanScreen{cell, 0.5, [=](double cx, double) { return radiusForCoverage(tint(cx), cell); }};
    const Screen magentaScreen{cell, 0.0,
                               [=](double, double cy) { return radiusForCoverage(tint(cy), cell); }};

    QImage image(side, side, QImage::Format_RGB888);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y,
                           overprint(double(coveredSamples(cyanScreen, x, y)) / samplesPerPixel,
                                     double(coveredSamples(magentaScreen, x, y)) / samplesPerPixel));
        }
    }
    return image;
}

QImage drawIcon(int side)
{
    constexpr int levels = 16;
    const double cell = side / 2.0;
    // Two by two cyan dots with magenta ones between them, each magenta dot
    // just touching its cyan neighbours so that a thin lens shows the overprint.
    // The radii are those of the 32-pixel icon (6 and 5.5), scaled.
    const double cyanRadius = cell * 6.0 / 16.0;
    const double magentaRadius = cell * 5.5 / 16.0;
    const Screen cyanScreen{cell, 0.5, [=](double, double) { return cyanRadius; }};
    const Screen magentaScreen{cell, 0.0, [=](double, double) { return magentaRadius; }};

    QList<QRgb> palette;
    for (int c = 0; c < levels; ++c) {
        for (int m = 0; m < levels; ++m)
            palette << overprint(double(c) / (levels - 1), double(m) / (levels - 1));
    }

    // 0 to 16 covered samples become a level from 0 to 15, rounded to nearest.
    auto level = [](int covered) { return (covered * (levels - 1) + samplesPerPixel / 2) / samplesPerPixel; };

    QImage image(side, side, QImage::Format_Indexed8);
    image.setColorTable(palette);
    for (int y = 0; y < side; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < side; ++x) {
            line[x] = uchar(levels * level(coveredSamples(cyanScreen, x, y))
                            + level(coveredSamples(magentaScreen, x, y)));
        }
    }
    return image;
}

} // namespace assets
