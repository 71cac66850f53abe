#include "model/FigureNames.h"

#include <array>

namespace model {

namespace {

struct Entry {
    Figure figure;
    FigureName name;
};

// In the order of Figure, which the check below holds it to.
constexpr std::array<Entry, FigureCount> names{{
    {Figure::Density1, {"density1", "Density 1", "%"}},
    {Figure::DotGain1, {"dotgain1", "Dot Gain 1", "%"}},
    {Figure::Density2, {"density2", "Density 2", "%"}},
    {Figure::DotGain2, {"dotgain2", "Dot Gain 2", "%"}},
    {Figure::Effective1, {"effective1", "Density 1 plus Dot Gain 1", "%"}},
    {Figure::Effective2, {"effective2", "Density 2 plus Dot Gain 2", "%"}},
    {Figure::Minimum, {"minimum", "Minimum Coverage", "%", "Minimum Coverage (round dots)"}},
    {Figure::Average, {"average", "Average Coverage", "%", "Average Coverage (round dots)"}},
    {Figure::Maximum, {"maximum", "Maximum Coverage", "%", "Maximum Coverage (round dots)"}},
    {Figure::RandomMean, {"random_mean", "Expected coverage (mean)", "%"}},
    {Figure::GreyDensity1, {"grey_density1", "Grey level of density 1", ""}},
    {Figure::GreyDensity2, {"grey_density2", "Grey level of density 2", ""}},
    {Figure::GreyEffective1, {"grey_effective1", "Grey level of density 1 plus dot gain 1", ""}},
    {Figure::GreyEffective2, {"grey_effective2", "Grey level of density 2 plus dot gain 2", ""}},
    {Figure::GreyMinimum, {"grey_minimum", "Grey level of the minimum coverage", ""}},
    {Figure::GreyAverage, {"grey_average", "Grey level of the average coverage", ""}},
    {Figure::GreyMaximum, {"grey_maximum", "Grey level of the maximum coverage", ""}},
    {Figure::ShapeMinimum, {"shape_minimum", "Minimum with this dot shape", "%"}},
    {Figure::ShapeMaximum, {"shape_maximum", "Maximum with this dot shape", "%"}},
    {Figure::P5, {"p5", "5th percentile", "%"}},
    {Figure::P25, {"p25", "25th percentile", "%"}},
    {Figure::Median, {"median", "Median", "%"}},
    {Figure::P75, {"p75", "75th percentile", "%"}},
    {Figure::P95, {"p95", "95th percentile", "%"}},
    {Figure::MidpointRank,
     {"midpoint_rank", "Main window's \"Average\" at percentile", "",
      "Main window's round-dot \"Average\" at percentile"}},
    {Figure::ExtremesMidpointRank, {"extremes_midpoint_rank", "Midpoint of the extremes at percentile", ""}},
    {Figure::ExtremesMidpoint, {"extremes_midpoint", "Midpoint of the extremes", "%"}},
    {Figure::GaussianMean, {"gaussian_mean", "Mean with register error σ", "%"}},
    {Figure::GaussianP5, {"gaussian_p5", "5th percentile with σ", "%"}},
    {Figure::GaussianP95, {"gaussian_p95", "95th percentile with σ", "%"}},
    {Figure::Ruling, {"ruling", "Screen ruling", "lpi"}},
    {Figure::Sigma, {"sigma", "Register error σ", "µm"}},
    {Figure::Cell, {"cell", "Cell size", "µm"}},
    {Figure::Shape, {"shape", "Dot shape", ""}},
    {Figure::Tint1, {"tint1", "Tint of plate 1", "%"}},
    {Figure::Tint2, {"tint2", "Tint of plate 2", "%"}},
    {Figure::Condition, {"condition", "Print condition", ""}},
    {Figure::ToneCyan, {"c", "Cyan", "%"}},
    {Figure::ToneMagenta, {"m", "Magenta", "%"}},
    {Figure::ToneYellow, {"y", "Yellow", "%"}},
    {Figure::ToneBlack, {"k", "Black", "%"}},
    {Figure::Lab, {"lab", "CIELAB (D50)", ""}},
    {Figure::Srgb, {"srgb", "sRGB swatch", ""}},
    {Figure::InGamut, {"in_gamut", "Inside the sRGB gamut", ""}},
    {Figure::Tac, {"tac", "Total area coverage", "%"}},
    {Figure::TacPrinted, {"tac_printed", "Printed total area coverage", "%"}},
    {Figure::Layers0, {"layers0", "Paper under no ink", "%"}},
    {Figure::Layers1, {"layers1", "Paper under one layer of ink", "%"}},
    {Figure::Layers2, {"layers2", "Paper under two layers of ink", "%"}},
    {Figure::Layers3, {"layers3", "Paper under three layers of ink", "%"}},
    {Figure::Layers4, {"layers4", "Paper under four layers of ink", "%"}},
    {Figure::Areas, {"areas", "Paper under each ink combination", "%"}},
    {Figure::De00, {"de00", "ΔE00 from the measured colour", ""}},
    {Figure::Ink1, {"ink1", "Ink of plate 1", ""}},
    {Figure::Ink2, {"ink2", "Ink of plate 2", ""}},
    {Figure::LabRegister, {"lab_register", "Colour at perfect register", ""}},
    {Figure::LabBeside, {"lab_beside", "Colour, dots beside each other", ""}},
    {Figure::LabRotated, {"lab_rotated", "Colour with rotated screens", ""}},
    {Figure::SrgbRegister, {"srgb_register", "sRGB swatch at perfect register", ""}},
    {Figure::SrgbBeside, {"srgb_beside", "sRGB swatch, dots beside each other", ""}},
    {Figure::De00RandomMean, {"de00_random_mean", "Mean ΔE00 over all register offsets", ""}},
    {Figure::De00RandomP95, {"de00_random_p95", "95th percentile of ΔE00, all offsets", ""}},
    {Figure::De00GaussianMean, {"de00_gaussian_mean", "Mean ΔE00 with register error σ", ""}},
    {Figure::De00GaussianP95, {"de00_gaussian_p95", "95th percentile of ΔE00 with σ", ""}},
    {Figure::De00Max, {"de00_max", "Largest ΔE00 over all offsets", ""}},
    {Figure::De00Rotated, {"de00_rotated", "ΔE00 of rotated screens", ""}},
}};

constexpr bool inFigureOrder()
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].figure != Figure(i))
            return false;
    }
    return true;
}
static_assert(inFigureOrder(), "one name per figure, in the order of Figure");

} // namespace

const FigureName& figureName(Figure figure) { return names[std::size_t(figure)].name; }

const char* figureLabel(Figure figure, DotShape analysed)
{
    const FigureName& name = figureName(figure);
    return analysed != DotShape::SimpleDot && name.roundDotLabel ? name.roundDotLabel : name.label;
}

} // namespace model
