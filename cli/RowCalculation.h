#pragma once

#include "model/AnalysisSettings.h"
#include "model/Calculation.h"
#include "model/Figures.h"
#include "model/Registration.h"
#include "numbers/Separators.h"

#include <QString>

#include <optional>

namespace cli {

// The map's size for tessellon-calc (model/Registration.h says why).
using model::CalcRegistrationGrid;

// The analysis settings tessellon-calc starts from: the registration
// window's, the map's size aside.  A batch row's shape field overrides the
// shape; the fuzz targets take a smaller map, as the time a row takes grows
// with its square.
inline model::AnalysisSettings calcSettings()
{
    model::AnalysisSettings settings;
    settings.gridSize = CalcRegistrationGrid;
    return settings;
}

// One pair of plates worked out as the window's Calculate works it out, or
// two printed tints analysed.
struct RowOutcome {
    // The figures as numbers, written out only by the output formats; empty
    // where the row stopped first.  Grey levels are the window's where it has
    // one in 0..255, held at 0 or 255 for a value beyond what the window
    // accepts.
    model::Figures figures;

    // What the window would have done besides the figures: the values its
    // plate checks would have cut, a plate that counts as covering nothing,
    // a negative value its fields do not take, a grey level held to 0..255.
    QString note;
    // Why the row stopped (the window's message); empty when it was computed.
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

// Converts the four texts and computes the pair with the window's own
// calculation, so the first error is the one the window would show.  Never
// throws: an error stops the row at that point and lands in `error`.  Then it
// runs the window's plate checks on the same texts and writes into `note` what
// they would have cut.
//
// The analysis takes the request's shape on the two effective coverages;
// round dots (simple-dot) give the window's own figures.
RowOutcome calculateRow(const QString& density1, const QString& dotGain1, const QString& density2,
                        const QString& dotGain2, platform::Separators separators,
                        const std::optional<model::AnalysisSettings>& registration = std::nullopt);

// Two printed tints (percent, 0..100) analysed directly: no window
// calculation and no plate checks.  The outcome holds the extremes over all
// offsets as minimum and maximum, the exact mean as the random mean, and the
// registration figures.  A tint that is not a number or lies outside 0..100
// is the row's error.
RowOutcome calculateTints(const QString& tint1, const QString& tint2, platform::Separators separators,
                          const model::AnalysisSettings& request);

// The request with a batch row's shape field: an empty field keeps the
// request's shape, and an unknown name gives nothing and `error` says why.
std::optional<model::AnalysisSettings> withRowShape(const model::AnalysisSettings& request,
                                                    const QString& field, QString& error);

} // namespace cli
