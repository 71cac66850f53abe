#pragma once

#include "colour/ColourTypes.h"

#include <QString>

// The colour science around the model, all through Little CMS: CIELAB from
// XYZ and back (D50), CIEDE2000 and display colours.
namespace colour {

Lab labFromXyz(const Xyz& xyz);
Xyz xyzFromLab(const Lab& lab);

// CIEDE2000 with the parametric factors at 1.
double deltaE00(const Lab& first, const Lab& second);

// A colour as an sRGB display shows it, 8 bits per channel, clipped to the
// display's gamut; inGamut says whether the colour needed no clipping.
struct DisplayColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool inGamut = true;

    QString hex() const; // "#rrggbb"
};

DisplayColour displayColour(const Lab& lab);

} // namespace colour
