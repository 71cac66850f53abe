#pragma once

#include "colour/ColourTypes.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

namespace plots {

// What the ink build window's plots show: the build, the colour the print
// condition prints for it and the condition's measured dot gain.  Empty
// until a build has been predicted.
struct InkBuildPlotData {
    QString condition;
    colour::InkValues tones{}; // the nominal tone values, 0..100
    QColor swatch;             // the display colour, clipped to the display's gamut
    bool inGamut = true;
    std::array<double, colour::InkCount + 1> layers{}; // percent of the paper under 0..4 layers
    // For each ink the tone value increase as measured: (nominal tone value,
    // effective minus nominal coverage), both in percent, at the data set's
    // steps of that ink alone on paper.
    std::array<QVector<QPointF>, colour::InkCount> increase;
    bool valid = false;
};

} // namespace plots
