#include "colour/Colorimetry.h"

#include "colour/LcmsLibrary.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace colour {

namespace {

// Little CMS works on XYZ with the white's Y at 1; the data sets at 100.
constexpr double XyzScale = 100.0;

// A channel this far outside 0..1 still rounds to the same 8-bit value as the
// clipped one, so it counts as inside the gamut.
constexpr double GamutTolerance = 0.5 / 255.0;

struct TransformDeleter {
    void operator()(void* transform) const { lcms().deleteTransform(transform); }
};

// Lab (D50) to sRGB in floating point: Little CMS then leaves the values it
// computes unclipped, which shows whether a colour lies outside the display's
// gamut.  Made on the first display colour asked for and kept for the run.
cmsHTRANSFORM labToSrgb()
{
    static const std::unique_ptr<void, TransformDeleter> transform([] {
        cmsHPROFILE lab = lcms().createLab4Profile(nullptr);
        cmsHPROFILE srgb = lcms().createSrgbProfile();
        cmsHTRANSFORM made = lcms().createTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL,
                                                    INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        lcms().closeProfile(lab);
        lcms().closeProfile(srgb);
        return made;
    }());
    return transform.get();
}

int eightBits(double channel) { return int(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0)); }

} // namespace

Lab labFromXyz(const Xyz& xyz)
{
    const cmsCIEXYZ in{xyz.x / XyzScale, xyz.y / XyzScale, xyz.z / XyzScale};
    cmsCIELab out;
    lcms().xyzToLab(lcms().d50Xyz(), &out, &in);
    return {out.L, out.a, out.b};
}

Xyz xyzFromLab(const Lab& lab)
{
    const cmsCIELab in{lab.L, lab.a, lab.b};
    cmsCIEXYZ out;
    lcms().labToXyz(lcms().d50Xyz(), &out, &in);
    return {out.X * XyzScale, out.Y * XyzScale, out.Z * XyzScale};
}

double deltaE00(const Lab& first, const Lab& second)
{
    const cmsCIELab a{first.L, first.a, first.b};
    const cmsCIELab b{second.L, second.a, second.b};
    return lcms().deltaE2000(&a, &b, 1.0, 1.0, 1.0);
}

QString DisplayColour::hex() const
{
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

DisplayColour displayColour(const Lab& lab)
{
    const double in[3] = {lab.L, lab.a, lab.b};
    double rgb[3] = {0, 0, 0};
    lcms().doTransform(labToSrgb(), in, rgb, 1);
    DisplayColour colour;
    colour.red = eightBits(rgb[0]);
    colour.green = eightBits(rgb[1]);
    colour.blue = eightBits(rgb[2]);
    colour.inGamut = std::all_of(std::begin(rgb), std::end(rgb), [](double channel) {
        return std::isfinite(channel) && channel >= -GamutTolerance && channel <= 1.0 + GamutTolerance;
    });
    return colour;
}

} // namespace colour
