#include "cli/TextOutput.h"

#include "cli/OutputSink.h"
#include "model/FigureNames.h"
#include "numbers/QuotedText.h"

#include <algorithm>

namespace cli {

namespace {

using model::Figure;

// Wide enough for the longest caption, indented, of the registration figures.
constexpr int CaptionWidth = 40;
constexpr int FigureWidth = 8;

// The main window's round-dot figures name their dots beside another shape.
QString label(Figure figure, model::DotShape analysed = model::DotShape::SimpleDot)
{
    return QString::fromUtf8(model::figureLabel(figure, analysed));
}

QString unit(Figure figure) { return QString::fromUtf8(model::figureName(figure).unit); }

} // namespace

TextOutput::TextOutput(OutputSink& sink, bool batch, RowForm form)
    : m_sink(sink)
    , m_batch(batch)
    , m_form(form)
{
}

void TextOutput::line(const QString& caption, Figure figure, const QString& value, std::optional<int> grey)
{
    // A caption longer than its column takes room from the figure's, so that
    // the line still ends with the others wherever the figure allows.
    const QString figureText = platform::quotableText(value);
    const qsizetype over = std::max<qsizetype>(0, caption.size() - CaptionWidth);
    m_sink << caption.leftJustified(CaptionWidth)
           << figureText.rightJustified(std::max(FigureWidth - over, figureText.size() + (over > 0)));
    if (const QString figureUnit = unit(figure); !figureUnit.isEmpty())
        m_sink << QLatin1Char(' ') << figureUnit;
    if (grey)
        m_sink << QLatin1String("   grey ") << QString::number(*grey);
    m_sink << QLatin1Char('\n');
}

void TextOutput::write(const OutputRow& row)
{
    const RowOutcome& outcome = row.outcome;
    if (m_batch) {
        if (!m_firstRow)
            m_sink << QLatin1Char('\n');
        m_sink << QStringLiteral("Line %1: %2\n")
                      .arg(row.line)
                      .arg(platform::quotableText(row.inputs.join(QLatin1String(", "))));
    }
    m_firstRow = false;

    // Two tints' minimum and maximum are the analysed shape's own.
    const model::DotShape analysed = m_form == RowForm::Plates && outcome.registration
                                         ? outcome.registration->request.shape
                                         : model::DotShape::SimpleDot;
    auto figureLine = [&](Figure figure, const QString& value, std::optional<int> grey = std::nullopt) {
        line(label(figure, analysed), figure, value, grey);
    };
    if (m_form == RowForm::Tints && !outcome.minimum.isEmpty()) {
        figureLine(Figure::Tint1, row.inputs.value(0));
        figureLine(Figure::Tint2, row.inputs.value(1));
        figureLine(Figure::Minimum, outcome.minimum);
        figureLine(Figure::Maximum, outcome.maximum);
        figureLine(Figure::RandomMean, outcome.randomMean);
    } else if (!outcome.minimum.isEmpty()) {
        using S = RowOutcome::Swatch;
        figureLine(Figure::Density1, row.inputs.value(0), outcome.grey[S::Density1]);
        figureLine(Figure::Density2, row.inputs.value(2), outcome.grey[S::Density2]);
        figureLine(Figure::Effective1, outcome.effective1, outcome.grey[S::Effective1]);
        figureLine(Figure::Effective2, outcome.effective2, outcome.grey[S::Effective2]);
        figureLine(Figure::Minimum, outcome.minimum, outcome.grey[S::Minimum]);
        figureLine(Figure::Average, outcome.average, outcome.grey[S::Average]);
        figureLine(Figure::Maximum, outcome.maximum, outcome.grey[S::Maximum]);
        if (!outcome.randomMean.isEmpty())
            figureLine(Figure::RandomMean, outcome.randomMean);
    }
    if (outcome.registration)
        registrationLines(*outcome.registration, outcome);
    if (!outcome.note.isEmpty())
        m_sink << QLatin1String("Note: ") << platform::quotableText(outcome.note) << QLatin1Char('\n');
    if (outcome.failed())
        m_sink << QLatin1String("Error: ") << platform::quotableText(outcome.error) << QLatin1Char('\n');
}

// The registration figures sit under headings that say what they assume.
void TextOutput::registrationLines(const RegistrationFigures& r, const RowOutcome& outcome)
{
    const model::DotShape analysed = r.request.shape;
    auto subLine = [&](Figure figure, const QString& value) {
        line(QLatin1String("  ") + label(figure, analysed), figure, value);
    };
    // The shape by the name the window shows, which holds the name --shape takes.
    m_sink << QStringLiteral("Over all register offsets, each equally likely; dot shape %1:\n")
                  .arg(model::dotShapeCaption(analysed));
    // Two tints state the shape's extremes above.  Plates state the main
    // window's round-dot ones, which for round dots are the analysis' own
    // as printed: another shape's come first here.
    const bool ownExtremes = analysed != model::DotShape::SimpleDot || r.shapeMinimum != outcome.minimum
                             || r.shapeMaximum != outcome.maximum;
    if (m_form == RowForm::Plates && ownExtremes) {
        subLine(Figure::ShapeMinimum, r.shapeMinimum);
        subLine(Figure::ShapeMaximum, r.shapeMaximum);
    }
    subLine(Figure::P5, r.p5);
    subLine(Figure::P25, r.p25);
    subLine(Figure::Median, r.median);
    subLine(Figure::P75, r.p75);
    subLine(Figure::P95, r.p95);
    // Tints have no window average to rank.
    if (m_form == RowForm::Plates)
        subLine(Figure::MidpointRank, QString::number(r.midpointRank));
    m_sink << QStringLiteral("With a normal register error σ of %1 %2 at %3 %4:\n")
                  .arg(r.request.sigmaMicrometres)
                  .arg(unit(Figure::Sigma))
                  .arg(r.request.rulingLpi)
                  .arg(unit(Figure::Ruling));
    subLine(Figure::GaussianMean, r.gaussianMean);
    subLine(Figure::GaussianP5, r.gaussianP5);
    subLine(Figure::GaussianP95, r.gaussianP95);
}

} // namespace cli
