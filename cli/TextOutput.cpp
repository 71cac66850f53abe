#include "cli/TextOutput.h"

#include "cli/OutputSink.h"
#include "numbers/QuotedText.h"

namespace cli {

namespace {

constexpr int CaptionWidth = 32;
constexpr int FigureWidth = 8;

} // namespace

TextOutput::TextOutput(OutputSink& sink, bool batch)
    : m_sink(sink)
    , m_batch(batch)
{
}

void TextOutput::line(const QString& caption, const QString& figure, std::optional<int> grey)
{
    m_sink << caption.leftJustified(CaptionWidth)
           << platform::quotableText(figure).rightJustified(FigureWidth) << QLatin1String(" %");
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

    if (!outcome.minimum.isEmpty()) {
        using S = RowOutcome::Swatch;
        line(QStringLiteral("Density 1"), row.inputs.value(0), outcome.grey[S::Density1]);
        line(QStringLiteral("Density 2"), row.inputs.value(2), outcome.grey[S::Density2]);
        line(QStringLiteral("Density 1 plus Dot Gain 1"), outcome.effective1, outcome.grey[S::Effective1]);
        line(QStringLiteral("Density 2 plus Dot Gain 2"), outcome.effective2, outcome.grey[S::Effective2]);
        line(QStringLiteral("Minimum Coverage"), outcome.minimum, outcome.grey[S::Minimum]);
        line(QStringLiteral("Average Coverage"), outcome.average, outcome.grey[S::Average]);
        line(QStringLiteral("Maximum Coverage"), outcome.maximum, outcome.grey[S::Maximum]);
        if (!outcome.randomMean.isEmpty())
            line(QStringLiteral("Mean under random registration"), outcome.randomMean);
    }
    if (const std::optional<RegistrationFigures>& r = outcome.registration) {
        m_sink << QLatin1String("Over all register offsets, each equally likely:\n");
        line(QStringLiteral("  5th percentile"), r->p5);
        line(QStringLiteral("  25th percentile"), r->p25);
        line(QStringLiteral("  Median"), r->median);
        line(QStringLiteral("  75th percentile"), r->p75);
        line(QStringLiteral("  95th percentile"), r->p95);
        m_sink << QStringLiteral("  The average above lies at percentile %1\n").arg(r->midpointRank);
        m_sink << QStringLiteral("With a normal register error of %1 um at %2 lpi:\n")
                      .arg(r->request.sigmaMicrometres)
                      .arg(r->request.rulingLpi);
        line(QStringLiteral("  Mean"), r->gaussianMean);
        line(QStringLiteral("  5th percentile"), r->gaussianP5);
        line(QStringLiteral("  95th percentile"), r->gaussianP95);
    }
    if (!outcome.note.isEmpty())
        m_sink << QLatin1String("Note: ") << platform::quotableText(outcome.note) << QLatin1Char('\n');
    if (outcome.failed())
        m_sink << QLatin1String("Error: ") << platform::quotableText(outcome.error) << QLatin1Char('\n');
}

} // namespace cli
