#include "cli/TextOutput.h"

#include "cli/OutputSink.h"
#include "model/FigureNames.h"
#include "numbers/NumberText.h"
#include "numbers/QuotedText.h"

#include <algorithm>
#include <iterator>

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

TextOutput::TextOutput(OutputSink& sink, bool batch, RowForm form, platform::Separators separators)
    : m_sink(sink)
    , m_batch(batch)
    , m_form(form)
    , m_separators(separators)
{
}

void TextOutput::line(const QString& caption, Figure figure, QStringView value,
                      const model::FigureValue* grey)
{
    // A caption longer than its column takes room from the figure's, so that
    // the line still ends with the others wherever the figure allows.
    const qsizetype over = std::max<qsizetype>(0, caption.size() - CaptionWidth);
    const qsizetype width = std::max(FigureWidth - over, value.size() + (over > 0));
    m_sink << caption.leftJustified(CaptionWidth);
    for (qsizetype i = value.size(); i < width; ++i)
        m_sink << QLatin1Char(' ');
    m_sink << value;
    if (const QString figureUnit = unit(figure); !figureUnit.isEmpty())
        m_sink << QLatin1Char(' ') << figureUnit;
    if (grey)
        m_sink << QLatin1String("   grey ") << model::figureText(*grey, m_separators);
    m_sink << QLatin1Char('\n');
}

void TextOutput::figureLines(const OutputRow& row, const Line* begin, const Line* end,
                             model::DotShape analysed, const QString& indent)
{
    const model::Figures& figures = row.outcome.figures;
    for (const Line* at = begin; at != end; ++at) {
        const model::FigureValue* grey = at->grey ? figures.find(*at->grey) : nullptr;
        const QString caption = indent + label(at->figure, analysed);
        if (at->input >= 0) {
            line(caption, at->figure, platform::quotableText(row.inputs.value(at->input)), grey);
        } else if (const model::FigureValue* value = figures.find(at->figure)) {
            char16_t text[platform::NumberTextCapacity];
            line(caption, at->figure, QStringView(text, model::writeFigureNumber(*value, m_separators, text)),
                 grey);
        }
    }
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

    // The two densities as typed; the dot gains are in the input line.
    static const Line plates[] = {
        {Figure::Density1, 0, Figure::GreyDensity1},      {Figure::Density2, 2, Figure::GreyDensity2},
        {Figure::Effective1, -1, Figure::GreyEffective1}, {Figure::Effective2, -1, Figure::GreyEffective2},
        {Figure::Minimum, -1, Figure::GreyMinimum},       {Figure::Average, -1, Figure::GreyAverage},
        {Figure::Maximum, -1, Figure::GreyMaximum},       {Figure::RandomMean}};
    // Two tints' minimum and maximum are the analysed shape's own.
    static const Line tints[] = {
        {Figure::Tint1, 0}, {Figure::Tint2, 1}, {Figure::Minimum}, {Figure::Maximum}, {Figure::RandomMean}};
    const model::Figures& figures = outcome.figures;
    if (figures.contains(Figure::Minimum)) {
        if (m_form == RowForm::Tints)
            figureLines(row, std::begin(tints), std::end(tints), model::DotShape::SimpleDot);
        else
            figureLines(row, std::begin(plates), std::end(plates),
                        figures.settings ? figures.settings->shape : model::DotShape::SimpleDot);
    }
    if (figures.settings)
        registrationLines(row);
    if (!outcome.note.isEmpty())
        m_sink << QLatin1String("Note: ") << platform::quotableText(outcome.note) << QLatin1Char('\n');
    if (outcome.failed())
        m_sink << QLatin1String("Error: ") << platform::quotableText(outcome.error) << QLatin1Char('\n');
}

// The registration figures sit under headings that say what they assume.
void TextOutput::registrationLines(const OutputRow& row)
{
    const model::Figures& figures = row.outcome.figures;
    const model::AnalysisSettings& settings = *figures.settings;
    const model::DotShape analysed = settings.shape;
    const QString indent = QStringLiteral("  ");
    // The shape by the name the window shows, which holds the name --shape takes.
    m_sink << QStringLiteral("Over all register offsets, each equally likely; dot shape %1:\n")
                  .arg(model::dotShapeCaption(analysed));
    // Two tints state the shape's extremes above.  Plates state the main
    // window's round-dot ones, which for round dots are the analysis' own
    // as printed: another shape's come first here.
    const auto shown = [&](Figure figure) {
        const model::FigureValue* value = figures.find(figure);
        return value ? model::figureText(*value, m_separators) : QString();
    };
    const bool ownExtremes = analysed != model::DotShape::SimpleDot
                             || shown(Figure::ShapeMinimum) != shown(Figure::Minimum)
                             || shown(Figure::ShapeMaximum) != shown(Figure::Maximum);
    static const Line extremes[] = {{Figure::ShapeMinimum}, {Figure::ShapeMaximum}};
    if (m_form == RowForm::Plates && ownExtremes)
        figureLines(row, std::begin(extremes), std::end(extremes), analysed, indent);
    // Tints have no window average to rank.
    static const Line uniform[] = {{Figure::P5},  {Figure::P25}, {Figure::Median},
                                   {Figure::P75}, {Figure::P95}, {Figure::MidpointRank}};
    figureLines(row, std::begin(uniform), std::end(uniform) - (m_form == RowForm::Plates ? 0 : 1), analysed,
                indent);
    m_sink << QStringLiteral("With a normal register error σ of %1 %2 at %3 %4:\n")
                  .arg(settings.sigmaMicrometres)
                  .arg(unit(Figure::Sigma))
                  .arg(settings.rulingLpi)
                  .arg(unit(Figure::Ruling));
    static const Line gaussian[] = {{Figure::GaussianMean}, {Figure::GaussianP5}, {Figure::GaussianP95}};
    figureLines(row, std::begin(gaussian), std::end(gaussian), analysed, indent);
}

} // namespace cli
