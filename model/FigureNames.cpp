#include "model/FigureNames.h"

#include <array>

namespace model {

namespace {

struct Entry {
    Figure figure;
    FigureName name;
};

using F = NumberForm;

// In the order of Figure, which the check below holds it to.
constexpr std::array<Entry, FigureCount> names{{
    {Figure::Density1, {"density1", "Density 1", "%", F::General}},
    {Figure::DotGain1, {"dotgain1", "Dot Gain 1", "%", F::General}},
    {Figure::Density2, {"density2", "Density 2", "%", F::General}},
    {Figure::DotGain2, {"dotgain2", "Dot Gain 2", "%", F::General}},
    {Figure::Effective1, {"effective1", "Density 1 plus Dot Gain 1", "%", F::General}},
    {Figure::Effective2, {"effective2", "Density 2 plus Dot Gain 2", "%", F::General}},
    {Figure::Minimum, {"minimum", "Minimum Coverage", "%", F::Result, "Minimum Coverage (round dots)"}},
    {Figure::Average, {"average", "Average Coverage", "%", F::Result, "Average Coverage (round dots)"}},
    {Figure::Maximum, {"maximum", "Maximum Coverage", "%", F::Result, "Maximum Coverage (round dots)"}},
    {Figure::RandomMean, {"random_mean", "Expected coverage (mean)", "%", F::Result}},
    {Figure::GreyDensity1, {"grey_density1", "Grey level of density 1", "", F::Whole}},
    {Figure::GreyDensity2, {"grey_density2", "Grey level of density 2", "", F::Whole}},
    {Figure::GreyEffective1, {"grey_effective1", "Grey level of density 1 plus dot gain 1", "", F::Whole}},
    {Figure::GreyEffective2, {"grey_effective2", "Grey level of density 2 plus dot gain 2", "", F::Whole}},
    {Figure::GreyMinimum, {"grey_minimum", "Grey level of the minimum coverage", "", F::Whole}},
    {Figure::GreyAverage, {"grey_average", "Grey level of the average coverage", "", F::Whole}},
    {Figure::GreyMaximum, {"grey_maximum", "Grey level of the maximum coverage", "", F::Whole}},
    {Figure::ShapeMinimum, {"shape_minimum", "Minimum with this dot shape", "%", F::Result}},
    {Figure::ShapeMaximum, {"shape_maximum", "Maximum with this dot shape", "%", F::Result}},
    {Figure::P5, {"p5", "5th percentile", "%", F::Result}},
    {Figure::P25, {"p25", "25th percentile", "%", F::Result}},
    {Figure::Median, {"median", "Median", "%", F::Result}},
    {Figure::P75, {"p75", "75th percentile", "%", F::Result}},
    {Figure::P95, {"p95", "95th percentile", "%", F::Result}},
    {Figure::MidpointRank,
     {"midpoint_rank", "Main window's \"Average\" at percentile", "", F::Whole,
      "Main window's round-dot \"Average\" at percentile"}},
    {Figure::ExtremesMidpointRank,
     {"extremes_midpoint_rank", "Midpoint of the extremes at percentile", "", F::Whole}},
    {Figure::ExtremesMidpoint, {"extremes_midpoint", "Midpoint of the extremes", "%", F::Result}},
    {Figure::GaussianMean, {"gaussian_mean", "Mean with register error σ", "%", F::Result}},
    {Figure::GaussianP5, {"gaussian_p5", "5th percentile with σ", "%", F::Result}},
    {Figure::GaussianP95, {"gaussian_p95", "95th percentile with σ", "%", F::Result}},
    {Figure::Ruling, {"ruling", "Screen ruling", "lpi", F::General}},
    {Figure::Sigma, {"sigma", "Register error σ", "µm", F::General}},
    {Figure::Cell, {"cell", "Cell size", "µm", F::Result}},
    {Figure::Shape, {"shape", "Dot shape", "", F::ShapeName}},
    {Figure::Tint1, {"tint1", "Tint of plate 1", "%", F::Result}},
    {Figure::Tint2, {"tint2", "Tint of plate 2", "%", F::Result}},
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

constexpr std::array<FigureName, FigureCount> namesInOrder()
{
    std::array<FigureName, FigureCount> inOrder{};
    for (std::size_t i = 0; i < names.size(); ++i)
        inOrder[i] = names[i].name;
    return inOrder;
}

} // namespace

namespace detail {
constexpr std::array<FigureName, FigureCount> figureNames = namesInOrder();
}

const char* figureLabel(Figure figure, DotShape analysed)
{
    const FigureName& name = figureName(figure);
    return analysed != DotShape::SimpleDot && name.roundDotLabel ? name.roundDotLabel : name.label;
}

} // namespace model
