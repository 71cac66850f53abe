#pragma once

#include "model/DotShape.h"

#include <array>
#include <cstddef>

// The name of every figure Tessellon reports, in one place: a label for
// people (the text output, the registration window's captions, what it copies
// and prints) and a key for machines (CSV columns, JSON keys, the figure
// column of the registration window's CSV).  Keys are part of the output format that scripts read,
// so a key, once published, does not change; labels may be reworded.
namespace model {

enum class Figure {
    // The inputs, as typed.
    Density1,
    DotGain1,
    Density2,
    DotGain2,
    // The main window's figures.
    Effective1,
    Effective2,
    Minimum,
    Average,
    Maximum,
    RandomMean, // the mean over all register offsets, each equally likely
    // The grey level (0..255) of each of the main window's seven swatches.
    GreyDensity1,
    GreyDensity2,
    GreyEffective1,
    GreyEffective2,
    GreyMinimum,
    GreyAverage,
    GreyMaximum,
    // The registration analysis over all register offsets.
    ShapeMinimum, // the least coverage of the analysed dot shape, at dot-on-dot
    ShapeMaximum, // the most coverage of the analysed dot shape over all offsets
    P5,
    P25,
    Median,
    P75,
    P95,
    MidpointRank, // the percentile at which the main window's average lies
    // The percentile at which the midpoint of the map's extremes lies: the
    // rank the registration window gives for tints typed into it, which have
    // no main window average.
    ExtremesMidpointRank,
    // The midpoint of the map's extremes, which that rank places.
    ExtremesMidpoint,
    // The registration analysis under a normal register error.
    GaussianMean,
    GaussianP5,
    GaussianP95,
    // The analysis' settings and the screen cell they give.
    Ruling,
    Sigma,
    Cell,
    // What the registration analysis of two printed tints is given.
    Shape, // the dot shape's name, as tessellon-calc's --shape takes it
    Tint1,
    Tint2,
    // The colour a print condition prints (tessellon-calc --condition).
    Condition, // the print condition's name
    ToneCyan,  // the four inks' tone values or, with --effective, coverages
    ToneMagenta,
    ToneYellow,
    ToneBlack,
    Lab, // CIELAB (D50), several numbers: its parts L, a and b follow it
    LabL,
    LabA,
    LabB,
    Srgb, // the swatch's display colour, "#rrggbb"
    InGamut,
    Tac,        // the sum of the four values
    TacPrinted, // the sum of the effective coverages
    Layers0,    // the share of the paper under no ink, one layer, ... four
    Layers1,
    Layers2,
    Layers3,
    Layers4,
    // The share of the paper under each ink combination: its parts, one to a
    // combination, in the order of their ink bits (cyan 1, magenta 2, yellow
    // 4, black 8), by which the colour model numbers them.
    Areas,
    AreaPaper,
    AreaC,
    AreaM,
    AreaCm,
    AreaY,
    AreaCy,
    AreaMy,
    AreaCmy,
    AreaK,
    AreaCk,
    AreaMk,
    AreaCmk,
    AreaYk,
    AreaCyk,
    AreaMyk,
    AreaCmyk,
    De00, // ΔE00 between the predicted and the measured colour
    // The colour of the registration analysis's pair (--registration --condition --inks).
    Ink1, // the ink plate 1 prints: "cyan", "magenta", "yellow" or "black"
    Ink2,
    LabRegister, // CIELAB at perfect register, dots on dots; each colour's parts follow it
    LabRegisterL,
    LabRegisterA,
    LabRegisterB,
    LabBeside, // at the offset of the largest coverage, dots beside dots
    LabBesideL,
    LabBesideA,
    LabBesideB,
    LabRotated, // the same coverages at different screen angles (Demichel)
    LabRotatedL,
    LabRotatedA,
    LabRotatedB,
    SrgbRegister,
    SrgbBeside,
    De00RandomMean, // ΔE00 from the colour at perfect register, over all offsets
    De00RandomP95,
    De00GaussianMean, // the same under the normal register error
    De00GaussianP95,
    De00Max,
    De00Rotated, // between perfect register and rotated screens
};

inline constexpr int FigureCount = int(Figure::De00Rotated) + 1;

// How a figure's number is written where people or programs read it.
enum class NumberForm {
    Result,    // exactly two decimals, grouped, as the windows show results: "1,234.50"
    General,   // up to 15 significant digits, no trailing zeros, as a value is typed: "52.5"
    Whole,     // a whole number: grey levels, percentile ranks
    ShapeName, // not a quantity: the number is a DotShape, written as --shape takes it
    Rgb,       // a display colour, the number 0xRRGGBB, written "#rrggbb"
    Truth,     // yes or no, the number 1 or 0, written "true" or "false"
    Composite, // not one number: a name, or a figure made of the parts that follow it in the table
};

struct FigureName {
    const char* key;   // lower case ASCII with underscores: "random_mean"
    const char* label; // UTF-8, capitalised, no unit: "Expected coverage (mean)"
    const char* unit;  // UTF-8: "%", "lpi", "µm", or "" for a plain number
    NumberForm form;
    // The main window computes its minimum, "Average" and maximum for round
    // dots; beside the analysis of another dot shape these figures are no
    // longer that shape's, and this label says whose they are.  Null for the
    // figures that are the same for every shape or belong to the analysis.
    const char* roundDotLabel = nullptr;
    // One number of a figure that is several (a colour's L, a and b, the
    // share of each ink combination): its name within that figure, which
    // JSON nests the parts under and the text output lists them by.  Null
    // for a figure of its own.
    const char* part = nullptr;
    Figure whole{}; // the figure it is a part of, where `part` is set
};

namespace detail {
extern const std::array<FigureName, FigureCount> figureNames; // in the order of Figure
}

inline const FigureName& figureName(Figure figure) { return detail::figureNames[std::size_t(figure)]; }

inline bool isPart(Figure figure) { return figureName(figure).part != nullptr; }

// The figure's label where it stands beside an analysis of `analysed` dots:
// the round-dot label for a figure of the main window's round dots beside any
// other shape, else the label.
const char* figureLabel(Figure figure, DotShape analysed);

} // namespace model
