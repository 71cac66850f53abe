/*
 * Holds the label, key, unit and number form of every Figure in one constexpr table. The table is
 * written as pairs of figure and name so that a compile-time check can hold each row to its
 * enumerator. The figure column is then dropped into detail::figureNames, an array indexed by the
 * Figure's number, which figureName() in the header reads without searching. figureLabel() picks
 * between the two labels a row can carry.
 */
#include "model/FigureNames.h"

#include <array>

namespace model {

namespace {

// A table row: the figure sits beside its name only so that inFigureOrder() can compare it with
// the row's position, and namesInOrder() drops it.
struct Entry {
    Figure figure;
    // Aggregate-initialised from the row's braces: a row that gives four values leaves
    // roundDotLabel and part null and whole as Density1, and whole is read only where part is set.
    FigureName name;
};

using F = NumberForm;

// A number of a figure that is several, in the result form.
constexpr FigureName part(const char* key, const char* label, const char* unit, const char* name,
                          Figure whole)
{
    // The null is the round-dot label, which no part has. The whole names the composite row the
    // part belongs to, and each part's row follows its whole's, as L, a and b follow Lab and the
    // sixteen area rows follow Areas.
    return {key, label, unit, F::Result, nullptr, name, whole};
}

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
    {Figure::Condition, {"condition", "Print condition", "", F::Composite}},
    {Figure::ToneCyan, {"c", "Cyan", "%", F::Result}},
    {Figure::ToneMagenta, {"m", "Magenta", "%", F::Result}},
    {Figure::ToneYellow, {"y", "Yellow", "%", F::Result}},
    {Figure::ToneBlack, {"k", "Black", "%", F::Result}},
    {Figure::Lab, {"lab", "CIELAB (D50)", "", F::Composite}},
    {Figure::LabL, part("L", "CIELAB L*", "", "L", Figure::Lab)},
    {Figure::LabA, part("a", "CIELAB a*", "", "a", Figure::Lab)},
    {Figure::LabB, part("b", "CIELAB b*", "", "b", Figure::Lab)},
    {Figure::Srgb, {"srgb", "sRGB swatch", "", F::Rgb}},
    {Figure::InGamut, {"in_gamut", "Inside the sRGB gamut", "", F::Truth}},
    {Figure::Tac, {"tac", "Total area coverage", "%", F::Result}},
    {Figure::TacPrinted, {"tac_printed", "Printed total area coverage", "%", F::Result}},
    {Figure::Layers0, {"layers0", "Paper under no ink", "%", F::Result}},
    {Figure::Layers1, {"layers1", "Paper under one layer of ink", "%", F::Result}},
    {Figure::Layers2, {"layers2", "Paper under two layers of ink", "%", F::Result}},
    {Figure::Layers3, {"layers3", "Paper under three layers of ink", "%", F::Result}},
    {Figure::Layers4, {"layers4", "Paper under four layers of ink", "%", F::Result}},
    {Figure::Areas, {"areas", "Paper under each ink combination", "%", F::Composite}},
    {Figure::AreaPaper, part("area_paper", "Bare paper", "%", "paper", Figure::Areas)},
    {Figure::AreaC, part("area_c", "Cyan alone", "%", "c", Figure::Areas)},
    {Figure::AreaM, part("area_m", "Magenta alone", "%", "m", Figure::Areas)},
    {Figure::AreaCm, part("area_cm", "Cyan and magenta", "%", "cm", Figure::Areas)},
    {Figure::AreaY, part("area_y", "Yellow alone", "%", "y", Figure::Areas)},
    {Figure::AreaCy, part("area_cy", "Cyan and yellow", "%", "cy", Figure::Areas)},
    {Figure::AreaMy, part("area_my", "Magenta and yellow", "%", "my", Figure::Areas)},
    {Figure::AreaCmy, part("area_cmy", "Cyan, magenta and yellow", "%", "cmy", Figure::Areas)},
    {Figure::AreaK, part("area_k", "Black alone", "%", "k", Figure::Areas)},
    {Figure::AreaCk, part("area_ck", "Cyan and black", "%", "ck", Figure::Areas)},
    {Figure::AreaMk, part("area_mk", "Magenta and black", "%", "mk", Figure::Areas)},
    {Figure::AreaCmk, part("area_cmk", "Cyan, magenta and black", "%", "cmk", Figure::Areas)},
    {Figure::AreaYk, part("area_yk", "Yellow and black", "%", "yk", Figure::Areas)},
    {Figure::AreaCyk, part("area_cyk", "Cyan, yellow and black", "%", "cyk", Figure::Areas)},
    {Figure::AreaMyk, part("area_myk", "Magenta, yellow and black", "%", "myk", Figure::Areas)},
    {Figure::AreaCmyk, part("area_cmyk", "All four inks", "%", "cmyk", Figure::Areas)},
    {Figure::De00, {"de00", "ΔE00 from the measured colour", "", F::Result}},
    {Figure::Ink1, {"ink1", "Ink of plate 1", "", F::Composite}},
    {Figure::Ink2, {"ink2", "Ink of plate 2", "", F::Composite}},
    {Figure::LabRegister, {"lab_register", "Colour at perfect register", "", F::Composite}},
    {Figure::LabRegisterL, part("lab_register_L", "L* at perfect register", "", "L", Figure::LabRegister)},
    {Figure::LabRegisterA, part("lab_register_a", "a* at perfect register", "", "a", Figure::LabRegister)},
    {Figure::LabRegisterB, part("lab_register_b", "b* at perfect register", "", "b", Figure::LabRegister)},
    {Figure::LabBeside, {"lab_beside", "Colour, dots beside each other", "", F::Composite}},
    {Figure::LabBesideL, part("lab_beside_L", "L*, dots beside each other", "", "L", Figure::LabBeside)},
    {Figure::LabBesideA, part("lab_beside_a", "a*, dots beside each other", "", "a", Figure::LabBeside)},
    {Figure::LabBesideB, part("lab_beside_b", "b*, dots beside each other", "", "b", Figure::LabBeside)},
    {Figure::LabRotated, {"lab_rotated", "Colour with rotated screens", "", F::Composite}},
    {Figure::LabRotatedL, part("lab_rotated_L", "L* with rotated screens", "", "L", Figure::LabRotated)},
    {Figure::LabRotatedA, part("lab_rotated_a", "a* with rotated screens", "", "a", Figure::LabRotated)},
    {Figure::LabRotatedB, part("lab_rotated_b", "b* with rotated screens", "", "b", Figure::LabRotated)},
    {Figure::SrgbRegister, {"srgb_register", "sRGB swatch at perfect register", "", F::Rgb}},
    {Figure::SrgbBeside, {"srgb_beside", "sRGB swatch, dots beside each other", "", F::Rgb}},
    {Figure::De00RandomMean, {"de00_random_mean", "Mean ΔE00 over all register offsets", "", F::Result}},
    {Figure::De00RandomP95, {"de00_random_p95", "95th percentile of ΔE00, all offsets", "", F::Result}},
    {Figure::De00GaussianMean, {"de00_gaussian_mean", "Mean ΔE00 with register error σ", "", F::Result}},
    {Figure::De00GaussianP95, {"de00_gaussian_p95", "95th percentile of ΔE00 with σ", "", F::Result}},
    {Figure::De00Max, {"de00_max", "Largest ΔE00 over all offsets", "", F::Result}},
    {Figure::De00Rotated, {"de00_rotated", "ΔE00 of rotated screens", "", F::Result}},
}};

// Each row must hold the figure whose number is its index. Trailing entries of a table given too
// few rows are value-initialised, so their figure is Figure(0): with the last row left out,
// names[FigureCount - 1].figure is Density1, not De00Rotated, and the check fails. A swapped or
// doubled row fails the same way.
constexpr bool inFigureOrder()
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Figure(i) turns the position back into an enumerator, so FigureCount rows that pass
        // cover every enumerator from Density1 to De00Rotated once.
        if (names[i].figure != Figure(i))
            return false;
    }
    return true;
}
// Failing the build here keeps figureName() from returning another figure's key, which CSV columns
// and JSON keys are named by.
static_assert(inFigureOrder(), "one name per figure, in the order of Figure");

// Copies each row's name to the same index, so the result is indexed by Figure just as the table
// is, which the check above guarantees.
constexpr std::array<FigureName, FigureCount> namesInOrder()
{
    // Value-initialised, so every entry starts with null pointers before the loop overwrites it.
    std::array<FigureName, FigureCount> inOrder{};
    for (std::size_t i = 0; i < names.size(); ++i)
        inOrder[i] = names[i].name;
    return inOrder;
}

} // namespace

namespace detail {
// The array figureName() indexes by a Figure's number. It is built at compile time, so no code at
// startup fills it.
constexpr std::array<FigureName, FigureCount> figureNames = namesInOrder();
}

// Only Minimum, Average, Maximum and MidpointRank have a round-dot label, and it is used beside
// any shape but SimpleDot. figureLabel(Figure::Average, DotShape::Square) gives "Average Coverage
// (round dots)", and with DotShape::SimpleDot it gives "Average Coverage". Every other figure gets
// its label whatever the shape.
const char* figureLabel(Figure figure, DotShape analysed)
{
    const FigureName& name = figureName(figure);
    return analysed != DotShape::SimpleDot && name.roundDotLabel ? name.roundDotLabel : name.label;
}

} // namespace model
