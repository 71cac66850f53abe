#include "ui/RegistrationExport.h"

#include "model/FigureNames.h"
#include "numbers/CsvField.h"
#include "numbers/NumberText.h"
#include "ui/FigureCaptions.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Numbers in the CSV file are for other programs: a point as the decimal
// separator whatever the locale, so that the comma can separate the fields.
QString csvNumber(double value, int decimals = 6) { return QString::number(value, 'f', decimals); }

QString tr(const char* text) { return QCoreApplication::translate("RegistrationExport", text); }

} // namespace

ReferenceFigures referenceFigures(const RegistrationRecord& record)
{
    const model::RegistrationAnalysis& a = *record.analysis;
    if (record.tintsTyped)
        return {a.mapMinimum, a.rankCoverage, a.mapMaximum};
    if (a.shape != model::DotShape::SimpleDot)
        return {a.mapMinimum, record.coverage.average, a.mapMaximum, true};
    return {record.coverage.minimum, record.coverage.average, record.coverage.maximum};
}

std::pair<double, double> analysedTints(const RegistrationRecord& record)
{
    if (record.tintsTyped)
        return {record.analysis->tint1, record.analysis->tint2};
    return {record.coverage.effective.at(0), record.coverage.effective.at(1)};
}

QString registrationCsv(const RegistrationRecord& record)
{
    const model::RegistrationAnalysis& a = *record.analysis;
    const auto [tint1, tint2] = analysedTints(record);
    const QChar comma = QLatin1Char(',');
    QString text;
    const int n = a.gridSize;
    text.reserve(64 * 40 + n * n * 9);
    using model::Figure;
    const bool typed = record.tintsTyped;
    // Typed tints have no main window figures: the map's stand in.
    const model::CoverageResult& main = record.coverage;
    const std::pair<Figure, double> figures[]{
        {typed ? Figure::Tint1 : Figure::Effective1, tint1},
        {typed ? Figure::Tint2 : Figure::Effective2, tint2},
        {Figure::Minimum, typed ? a.mapMinimum : main.minimum},
        {typed ? Figure::ExtremesMidpoint : Figure::Average, typed ? a.rankCoverage : main.average},
        {Figure::Maximum, typed ? a.mapMaximum : main.maximum},
        {Figure::ShapeMinimum, a.mapMinimum},
        {Figure::ShapeMaximum, a.mapMaximum},
        {Figure::Ruling, record.settings.rulingLpi},
        {Figure::Sigma, record.settings.sigmaMicrometres},
        {Figure::Cell, a.cellMicrometres},
        {Figure::RandomMean, a.exactMean},
        {Figure::P5, a.p5},
        {Figure::P25, a.p25},
        {Figure::Median, a.median},
        {Figure::P75, a.p75},
        {Figure::P95, a.p95},
        {typed ? Figure::ExtremesMidpointRank : Figure::MidpointRank, double(a.midpointRank)},
        {Figure::GaussianMean, a.gaussianMean},
        {Figure::GaussianP5, a.gaussianP5},
        {Figure::GaussianP95, a.gaussianP95},
    };
    // Each figure under its key, as tessellon-calc's CSV columns and JSON keys
    // name it, with its unit beside the value.
    text += QStringLiteral("figure,value,unit\n");
    text += QLatin1String(model::figureName(Figure::Shape).key) + comma + model::dotShapeName(a.shape) + comma
            + QLatin1Char('\n');
    for (const auto& [figure, value] : figures) {
        const model::FigureName& name = model::figureName(figure);
        text += QLatin1String(name.key) + comma + csvNumber(value) + comma;
        platform::appendCsvField(text, QString::fromUtf8(name.unit), comma);
        text += QLatin1Char('\n');
    }

    // The map: one row per offset down, one column per offset across, in micrometres.
    text += QLatin1Char('\n');
    platform::appendCsvField(text, u"coverage (%) by offset down (rows) and across (columns) in um", comma);
    for (int i = 0; i < n; ++i)
        text += comma + csvNumber(a.cellMicrometres * i / n, 3);
    text += QLatin1Char('\n');
    for (int j = 0; j < n; ++j) {
        text += csvNumber(a.cellMicrometres * j / n, 3);
        const double* row = a.map.data() + std::size_t(j) * n;
        for (int i = 0; i < n; ++i)
            text += comma + csvNumber(row[i], 4);
        text += QLatin1Char('\n');
    }
    return text;
}

QString tabSeparatedFigures(const QVector<FigureLine>& figures)
{
    QString text;
    for (const FigureLine& figure : figures) {
        // A tab or line break inside would split the row: neither belongs in a caption.
        QString name = figure.name;
        name.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += name + QLatin1Char('\t') + figure.value + QLatin1Char('\n');
    }
    return text;
}

QVector<FigureLine> analysedInputs(const RegistrationRecord& record)
{
    using model::Figure;
    const auto named = [](Figure figure, const QString& value) {
        QString name = figureCaption(figure);
        name.chop(1); // the colon that stands between a caption and its value
        return FigureLine{name, value};
    };
    const auto entered = [&record](double value) { return platform::floatToText(value, record.separators); };
    const auto [tint1, tint2] = analysedTints(record);
    const bool typed = record.tintsTyped;
    QVector<FigureLine> lines;
    // The plates as entered, so that a pasted table can be repeated with
    // tessellon-calc's four values.
    if (!typed && record.entries) {
        const model::Plates& e = *record.entries;
        lines << named(Figure::Density1, entered(e.at(0).density))
              << named(Figure::DotGain1, entered(e.at(0).dotGain))
              << named(Figure::Density2, entered(e.at(1).density))
              << named(Figure::DotGain2, entered(e.at(1).dotGain));
    }
    lines << named(typed ? Figure::Tint1 : Figure::Effective1,
                   platform::formatResult(tint1, record.separators))
          << named(typed ? Figure::Tint2 : Figure::Effective2,
                   platform::formatResult(tint2, record.separators))
          << named(Figure::Shape, model::dotShapeName(record.analysis->shape))
          << named(Figure::Ruling, entered(record.settings.rulingLpi))
          << named(Figure::Sigma, entered(record.settings.sigmaMicrometres));
    return lines;
}

QStringList describedInputs(const RegistrationRecord& record)
{
    const auto formatResult = [&record](double value) {
        return platform::formatResult(value, record.separators);
    };
    // An entered value as the user would type it: no trailing zeros.
    const auto entered = [&record](double value) { return platform::floatToText(value, record.separators); };
    const ReferenceFigures c = referenceFigures(record);
    const auto [tint1, tint2] = analysedTints(record);
    QStringList lines;
    const double effective[2] = {tint1, tint2};
    for (int plate = 0; plate < 2; ++plate) {
        QString line;
        if (record.tintsTyped) {
            line = tr("Plate %1: tint %2 % as typed").arg(plate + 1).arg(formatResult(effective[plate]));
        } else if (record.entries) {
            const model::Plate& e = record.entries->at(std::size_t(plate));
            line = tr("Plate %1: density %2 %, dot gain %3 %, effective coverage %4 %")
                       .arg(plate + 1)
                       .arg(entered(e.density), entered(e.dotGain), formatResult(effective[plate]));
        } else {
            line = tr("Plate %1: effective coverage %2 %").arg(plate + 1).arg(formatResult(effective[plate]));
        }
        lines << line;
    }
    const QString extremes =
        record.tintsTyped ? tr("Over all offsets: minimum %1 %, midpoint %2 %, maximum %3 %")
        : c.roundDotAverage
            ? tr("Over all offsets of these dots: minimum %1 %, maximum %3 %; the main window's round-dot "
                 "\"Average\" %2 %")
            : tr("Main window: minimum %1 %, \"Average\" %2 %, maximum %3 %");
    lines << extremes.arg(formatResult(c.minimum), formatResult(c.average), formatResult(c.maximum));
    lines << tr("Screen ruling %1 lpi, register error σ %2 µm")
                 .arg(entered(record.settings.rulingLpi), entered(record.settings.sigmaMicrometres));
    lines << tr("Dots: %1").arg(model::dotShapeCaption(record.analysis->shape));
    return lines;
}

QString proposedFileName(const RegistrationRecord& record, const QString& extension)
{
    // Up to two decimals, a point whatever the locale, no trailing zeros.
    const auto part = [](double value) { return QString::number(qRound64(value * 100) / 100.0, 'g', 12); };
    const auto [tint1, tint2] = analysedTints(record);
    const model::DotShape shape = record.analysis ? record.analysis->shape : model::DotShape::SimpleDot;
    const QString named = shape == model::DotShape::SimpleDot ? QString() : model::dotShapeName(shape) + u'-';
    return QStringLiteral("registration-%1%2-%3.%4").arg(named, part(tint1), part(tint2), extension);
}

QString withExtension(const QString& path, const QString& extension)
{
    const QFileInfo file(path);
    if (file.fileName().isEmpty())
        return path;
    // "registration-52.5-70" ends in a number, not in an extension.
    const QString suffix = file.suffix();
    if (std::any_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetter(); }))
        return path;
    return path.endsWith(QLatin1Char('.')) ? path + extension : path + QLatin1Char('.') + extension;
}

} // namespace ui
