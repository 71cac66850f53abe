/*
 * Builds the named figures reported for a plate calculation, a registration analysis, typed tints
 * and the registration window, and the column orders of the first three sets. Each set is a
 * constexpr table of lines that pair a Figure with a function reading it from a source struct.
 * addLines evaluates a table into a Figures in order, and appendOrder lists the same table's
 * figures, so a set's values and its order share one table. windowFigures interleaves tables with
 * figures added by hand, whose name and value depend on whether the tints were typed, and
 * tintFigures adds one figure past its table.
 */
#include "model/AnalysisFigures.h"

#include "model/Coverage.h"

#include <utility>

namespace model {

namespace {

// What a pair of plates' figures are computed from.
struct PlateSource {
    // Held by reference: each source lives only for the addLines call that reads it, so it never
    // outlives the calculation.
    const Calculation& calculation;
    // Indexed by Swatches::Index; plateFigures fills it from swatchPercentages before any line
    // reads it.
    std::array<double, Swatches::Count> swatches; // the percentage each swatch shows
};

// Each grey figure is the level ClampedGreyLevel gives for one swatch's percentage.
double greyOf(const PlateSource& s, Swatches::Index swatch)
{
    return ClampedGreyLevel(s.swatches[swatch]).level;
}

// compute is a plain function pointer, which the captureless lambdas in the tables convert to, so
// the tables can be constexpr arrays.
template <typename Source>
struct Line {
    Figure figure;
    double (*compute)(const Source&);
};

// One line per figure, in the order they are reported.
constexpr Line<PlateSource> plateLines[] = {
    {Figure::Density1, [](const PlateSource& s) { return s.calculation.inputs.at(0).density; }},
    {Figure::DotGain1, [](const PlateSource& s) { return s.calculation.inputs.at(0).dotGain; }},
    {Figure::Density2, [](const PlateSource& s) { return s.calculation.inputs.at(1).density; }},
    {Figure::DotGain2, [](const PlateSource& s) { return s.calculation.inputs.at(1).dotGain; }},
    {Figure::Effective1, [](const PlateSource& s) { return s.calculation.coverage.effective.at(0); }},
    {Figure::Effective2, [](const PlateSource& s) { return s.calculation.coverage.effective.at(1); }},
    {Figure::Minimum, [](const PlateSource& s) { return s.calculation.coverage.minimum; }},
    {Figure::Average, [](const PlateSource& s) { return s.calculation.coverage.average; }},
    {Figure::Maximum, [](const PlateSource& s) { return s.calculation.coverage.maximum; }},
    {Figure::RandomMean,
     [](const PlateSource& s) {
         // Computed from the two effective coverages, not read from a stored field.
         return exactMeanCoverage(s.calculation.coverage.effective.at(0),
                                  s.calculation.coverage.effective.at(1));
     }},
    {Figure::GreyDensity1, [](const PlateSource& s) { return greyOf(s, Swatches::Density1); }},
    {Figure::GreyDensity2, [](const PlateSource& s) { return greyOf(s, Swatches::Density2); }},
    {Figure::GreyEffective1, [](const PlateSource& s) { return greyOf(s, Swatches::Effective1); }},
    {Figure::GreyEffective2, [](const PlateSource& s) { return greyOf(s, Swatches::Effective2); }},
    {Figure::GreyMinimum, [](const PlateSource& s) { return greyOf(s, Swatches::Minimum); }},
    {Figure::GreyAverage, [](const PlateSource& s) { return greyOf(s, Swatches::Average); }},
    {Figure::GreyMaximum, [](const PlateSource& s) { return greyOf(s, Swatches::Maximum); }},
};

// What an analysis' figures are computed from.
struct AnalysisSource {
    // Both held by reference; the window lines read the ruling and sigma from the settings, and
    // every other line reads the analysis.
    const RegistrationAnalysis& analysis;
    const AnalysisSettings& settings;
};

// The DotShape enumerator's integer value; windowFigures writes Shape the same way by hand.
double shapeOf(const AnalysisSource& s) { return double(int(s.analysis.shape)); }

// The analysis of plates; their own minimum and maximum come before.  The
// shape's extremes are there whatever the shape, so that a batch of mixed
// shapes has one set of columns.
constexpr Line<AnalysisSource> registrationLines[] = {
    {Figure::Shape, shapeOf},
    {Figure::ShapeMinimum, [](const AnalysisSource& s) { return s.analysis.mapMinimum; }},
    {Figure::ShapeMaximum, [](const AnalysisSource& s) { return s.analysis.mapMaximum; }},
    {Figure::P5, [](const AnalysisSource& s) { return s.analysis.p5; }},
    {Figure::P25, [](const AnalysisSource& s) { return s.analysis.p25; }},
    {Figure::Median, [](const AnalysisSource& s) { return s.analysis.median; }},
    {Figure::P75, [](const AnalysisSource& s) { return s.analysis.p75; }},
    {Figure::P95, [](const AnalysisSource& s) { return s.analysis.p95; }},
    {Figure::MidpointRank, [](const AnalysisSource& s) { return double(s.analysis.midpointRank); }},
    {Figure::GaussianMean, [](const AnalysisSource& s) { return s.analysis.gaussianMean; }},
    {Figure::GaussianP5, [](const AnalysisSource& s) { return s.analysis.gaussianP5; }},
    {Figure::GaussianP95, [](const AnalysisSource& s) { return s.analysis.gaussianP95; }},
};

// Two tints have no window average whose percentile could be given: the
// analysis ranks the midpoint of its extremes, which no column shows.
constexpr Line<AnalysisSource> tintLines[] = {
    {Figure::Tint1, [](const AnalysisSource& s) { return s.analysis.tint1; }},
    {Figure::Tint2, [](const AnalysisSource& s) { return s.analysis.tint2; }},
    {Figure::Shape, shapeOf},
    {Figure::Minimum, [](const AnalysisSource& s) { return s.analysis.mapMinimum; }},
    {Figure::Maximum, [](const AnalysisSource& s) { return s.analysis.mapMaximum; }},
    {Figure::RandomMean, [](const AnalysisSource& s) { return s.analysis.exactMean; }},
    {Figure::P5, [](const AnalysisSource& s) { return s.analysis.p5; }},
    {Figure::P25, [](const AnalysisSource& s) { return s.analysis.p25; }},
    {Figure::Median, [](const AnalysisSource& s) { return s.analysis.median; }},
    {Figure::P75, [](const AnalysisSource& s) { return s.analysis.p75; }},
    {Figure::P95, [](const AnalysisSource& s) { return s.analysis.p95; }},
    {Figure::GaussianMean, [](const AnalysisSource& s) { return s.analysis.gaussianMean; }},
    {Figure::GaussianP5, [](const AnalysisSource& s) { return s.analysis.gaussianP5; }},
    {Figure::GaussianP95, [](const AnalysisSource& s) { return s.analysis.gaussianP95; }},
};

// The registration window's figures after the tints and the reference
// figures, in the order of its CSV file.
constexpr Line<AnalysisSource> windowLines[] = {
    {Figure::ShapeMinimum, [](const AnalysisSource& s) { return s.analysis.mapMinimum; }},
    {Figure::ShapeMaximum, [](const AnalysisSource& s) { return s.analysis.mapMaximum; }},
    {Figure::Ruling, [](const AnalysisSource& s) { return s.settings.rulingLpi; }},
    {Figure::Sigma, [](const AnalysisSource& s) { return s.settings.sigmaMicrometres; }},
    {Figure::Cell, [](const AnalysisSource& s) { return s.analysis.cellMicrometres; }},
    {Figure::RandomMean, [](const AnalysisSource& s) { return s.analysis.exactMean; }},
    {Figure::P5, [](const AnalysisSource& s) { return s.analysis.p5; }},
    {Figure::P25, [](const AnalysisSource& s) { return s.analysis.p25; }},
    {Figure::Median, [](const AnalysisSource& s) { return s.analysis.median; }},
    {Figure::P75, [](const AnalysisSource& s) { return s.analysis.p75; }},
    {Figure::P95, [](const AnalysisSource& s) { return s.analysis.p95; }},
};
// After the rank, which is of the main window's "Average" or of the
// midpoint of the extremes.
constexpr Line<AnalysisSource> windowErrorLines[] = {
    {Figure::GaussianMean, [](const AnalysisSource& s) { return s.analysis.gaussianMean; }},
    {Figure::GaussianP5, [](const AnalysisSource& s) { return s.analysis.gaussianP5; }},
    {Figure::GaussianP95, [](const AnalysisSource& s) { return s.analysis.gaussianP95; }},
};

// Figures are added in table order, so reordering a table's entries reorders the figures added.
template <typename Source, std::size_t N>
void addLines(Figures& figures, const Line<Source> (&lines)[N], const Source& source)
{
    for (const Line<Source>& line : lines)
        figures.add(line.figure, line.compute(source));
}

// Walks the same tables addLines evaluates, so an order matches its figures as long as nothing is
// added outside the table.
template <typename Source, std::size_t N>
void appendOrder(std::vector<Figure>& order, const Line<Source> (&lines)[N])
{
    for (const Line<Source>& line : lines)
        order.push_back(line.figure);
}

// Three cases: typed tints take the map's extremes around the rank coverage; an untyped analysis
// of a shape other than SimpleDot takes the map's extremes around the coverage result's average,
// with the fourth field set; a SimpleDot analysis takes all three from the coverage result.
ReferenceFigures referenceOf(const CoverageResult& coverage, const RegistrationAnalysis& analysis,
                             bool tintsTyped)
{
    if (tintsTyped)
        return {analysis.mapMinimum, analysis.rankCoverage, analysis.mapMaximum};
    if (analysis.shape != DotShape::SimpleDot)
        return {analysis.mapMinimum, coverage.average, analysis.mapMaximum, true};
    return {coverage.minimum, coverage.average, coverage.maximum};
}

} // namespace

// Copies the inputs into the figures' plates, so the calculation stays usable.
Figures plateFigures(const Calculation& calculation)
{
    Figures figures;
    addLines(figures, plateLines, PlateSource{calculation, swatchPercentages(calculation)});
    figures.plates = calculation.inputs;
    return figures;
}

Figures plateFigures(Calculation&& calculation)
{
    Figures figures;
    // The lines read calculation.inputs, so they run before the inputs are moved out; moving first
    // would leave the density and dot gain lines reading a moved-from value.
    addLines(figures, plateLines, PlateSource{calculation, swatchPercentages(calculation)});
    figures.plates = std::move(calculation.inputs);
    return figures;
}

// Appends to figures already made, such as plateFigures' result; the shape's extremes go under
// ShapeMinimum and ShapeMaximum, apart from the plates' Minimum and Maximum.
void addRegistration(Figures& figures, const RegistrationAnalysis& analysis, const AnalysisSettings& settings)
{
    addLines(figures, registrationLines, AnalysisSource{analysis, settings});
    figures.settings = settings;
    figures.tints = {analysis.tint1, analysis.tint2};
}

// No plates are stored; the reference is the map's extremes around the rank coverage, the same as
// referenceOf gives for typed tints.
Figures tintFigures(const RegistrationAnalysis& analysis, const AnalysisSettings& settings)
{
    Figures figures;
    addLines(figures, tintLines, AnalysisSource{analysis, settings});
    // Beyond tessellon-calc's columns, which stay those of its first
    // release: where the midpoint of the extremes ranks.
    figures.add(Figure::ExtremesMidpointRank, double(analysis.midpointRank));
    figures.settings = settings;
    figures.tints = {analysis.tint1, analysis.tint2};
    figures.reference = ReferenceFigures{analysis.mapMinimum, analysis.rankCoverage, analysis.mapMaximum};
    return figures;
}

// The figures go in this sequence: Shape, the two tints or effective coverages, minimum, middle
// and maximum, the window table, the rank, then the Gaussian figures.
Figures windowFigures(const CoverageResult& coverage, const Plates& plates,
                      const RegistrationAnalysis& analysis, const AnalysisSettings& settings, bool tintsTyped)
{
    Figures figures;
    if (!tintsTyped)
        figures.plates = plates;
    figures.settings = settings;
    figures.reference = referenceOf(coverage, analysis, tintsTyped);
    figures.add(Figure::Shape, double(int(analysis.shape)));
    // The plates' effective coverages as analysed are tints, written as results.
    if (tintsTyped) {
        figures.tints = {analysis.tint1, analysis.tint2};
        figures.add(Figure::Tint1, analysis.tint1);
        figures.add(Figure::Tint2, analysis.tint2);
    } else {
        figures.tints = {coverage.effective.at(0), coverage.effective.at(1)};
        // Only these two adds pass NumberForm::Result; every other figure in this file goes
        // through the two-argument add.
        figures.add(Figure::Effective1, coverage.effective.at(0), NumberForm::Result);
        figures.add(Figure::Effective2, coverage.effective.at(1), NumberForm::Result);
    }
    // Typed tints have no main window figures: the map's stand in.  The main
    // window's plates keep that window's round-dot figures, as tessellon-calc's rows do.
    figures.add(Figure::Minimum, tintsTyped ? analysis.mapMinimum : coverage.minimum);
    // The middle figure is named after its source: ExtremesMidpoint carrying the rank coverage
    // with typed tints, otherwise Average carrying the coverage result's average.
    figures.add(tintsTyped ? Figure::ExtremesMidpoint : Figure::Average,
                tintsTyped ? analysis.rankCoverage : coverage.average);
    figures.add(Figure::Maximum, tintsTyped ? analysis.mapMaximum : coverage.maximum);
    const AnalysisSource source{analysis, settings};
    addLines(figures, windowLines, source);
    // Named to match the middle figure chosen above.
    figures.add(tintsTyped ? Figure::ExtremesMidpointRank : Figure::MidpointRank,
                double(analysis.midpointRank));
    addLines(figures, windowErrorLines, source);
    return figures;
}

// plateFigures adds exactly these figures in this order.
std::vector<Figure> plateFigureOrder()
{
    std::vector<Figure> order;
    appendOrder(order, plateLines);
    return order;
}

// Lists only what addRegistration adds, not the plate figures that come before it.
std::vector<Figure> registrationFigureOrder()
{
    std::vector<Figure> order;
    appendOrder(order, registrationLines);
    return order;
}

// Lists the tint table only; the ExtremesMidpointRank that tintFigures adds after the table is not
// in this order.
std::vector<Figure> tintFigureOrder()
{
    std::vector<Figure> order;
    appendOrder(order, tintLines);
    return order;
}

} // namespace model
