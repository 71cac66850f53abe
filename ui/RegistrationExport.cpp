#include "ui/RegistrationExport.h"

#include "colour/ColourFigures.h"
#include "model/AnalysisFigures.h"
#include "model/FigureNames.h"
#include "numbers/CsvField.h"
#include "numbers/NumberText.h"
#include "ui/FigureCaptions.h"
#include "ui/plots/PairSwatchPlot.h"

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

QString label(model::Figure figure) { return QString::fromUtf8(model::figureName(figure).label); }

// The pair's colours as figures, in tessellon-calc's forms: each CIELAB as
// its three parts, the display colours as colours, the ΔE00 figures.
const model::Figure PairLabs[] = {model::Figure::LabRegister, model::Figure::LabBeside,
                                  model::Figure::LabRotated};

// The rows of the pair that are names, not numbers: the condition and the
// inks, under tessellon-calc's CSV column names.
void appendPairNames(QString& text, const colour::PairColour& pair)
{
    const QChar comma = QLatin1Char(',');
    const auto row = [&](model::Figure figure, const QString& value) {
        text += QLatin1String(model::figureName(figure).key) + comma;
        platform::appendCsvField(text, value, comma);
        text += QLatin1String(",\n");
    };
    row(model::Figure::Condition, pair.condition);
    row(model::Figure::Ink1, colour::inkName(pair.first));
    row(model::Figure::Ink2, colour::inkName(pair.second));
}

} // namespace

model::Figures recordFigures(const RegistrationRecord& record)
{
    const model::Plates plates = record.entries.value_or(model::Plates());
    model::AnalysisSettings settings;
    settings.rulingLpi = record.settings.rulingLpi;
    settings.sigmaMicrometres = record.settings.sigmaMicrometres;
    settings.shape = record.analysis->shape;
    settings.gridSize = record.analysis->gridSize;
    model::Figures figures =
        model::windowFigures(record.coverage, plates, *record.analysis, settings, record.tintsTyped);
    if (record.colour) {
        // The tints are the analysis's own figures already.
        const auto [tint1, tint2] = analysedTints(record);
        for (const model::FigureValue& value : colour::pairFigures(tint1, tint2, record.colour->shift)) {
            if (value.figure != model::Figure::Tint1 && value.figure != model::Figure::Tint2)
                figures.add(value.figure, value.number, value.form);
        }
    }
    return figures;
}

ReferenceFigures referenceFigures(const RegistrationRecord& record)
{
    return *recordFigures(record).reference;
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
    const QChar comma = QLatin1Char(',');
    QString text;
    const int n = a.gridSize;
    text.reserve(64 * 40 + n * n * 9);
    // Each figure under its key, as tessellon-calc's CSV columns and JSON keys
    // name it, with its unit beside the value.
    text += QStringLiteral("figure,value,unit\n");
    for (const model::FigureValue& figure : recordFigures(record)) {
        // The condition and the inks stand before the pair's colours.
        if (figure.figure == model::Figure::LabRegisterL && record.colour)
            appendPairNames(text, *record.colour);
        text += QLatin1String(model::figureName(figure.figure).key) + comma;
        // A name or a colour is written as its form writes it, with no unit.
        if (figure.form == model::NumberForm::ShapeName || figure.form == model::NumberForm::Rgb
            || figure.form == model::NumberForm::Truth) {
            text += model::figureText(figure, platform::PointSeparators) + comma;
        } else {
            text += csvNumber(figure.number) + comma;
            platform::appendCsvField(text, QString::fromUtf8(figure.unit), comma);
        }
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

FigureLine figureLine(const model::FigureValue& value, model::DotShape analysed,
                      platform::Separators separators)
{
    QString name = figureCaption(value.figure, analysed);
    name.chop(1); // the colon that stands between a caption and its value
    return {name, model::figureText(value, separators)};
}

QVector<FigureLine> analysedInputs(const RegistrationRecord& record)
{
    using model::Figure;
    const model::Figures figures = recordFigures(record);
    const auto line = [&](Figure figure, double number) {
        const model::FigureName& name = model::figureName(figure);
        return figureLine({figure, number, name.unit, name.form}, model::DotShape::SimpleDot,
                          record.separators);
    };
    QVector<FigureLine> lines;
    // The plates as entered, so that a pasted table can be repeated with
    // tessellon-calc's four values.
    if (figures.plates.size() == 2) {
        const model::Plates& p = figures.plates;
        lines << line(Figure::Density1, p[0].density) << line(Figure::DotGain1, p[0].dotGain)
              << line(Figure::Density2, p[1].density) << line(Figure::DotGain2, p[1].dotGain);
    }
    // The tints analysed, the shape and the settings, as the figures hold them.
    const bool typed = record.tintsTyped;
    for (const Figure figure :
         {typed ? Figure::Tint1 : Figure::Effective1, typed ? Figure::Tint2 : Figure::Effective2,
          Figure::Shape, Figure::Ruling, Figure::Sigma}) {
        if (const model::FigureValue* value = figures.find(figure))
            lines << figureLine(*value, model::DotShape::SimpleDot, record.separators);
    }
    if (const std::shared_ptr<const colour::PairColour>& pair = record.colour)
        lines << FigureLine{label(model::Figure::Condition), pair->condition}
              << FigureLine{label(model::Figure::Ink1), colour::inkName(pair->first)}
              << FigureLine{label(model::Figure::Ink2), colour::inkName(pair->second)};
    return lines;
}

QVector<FigureLine> pairColourLines(const RegistrationRecord& record)
{
    QVector<FigureLine> lines;
    if (!record.colour)
        return lines;
    const model::Figures figures = recordFigures(record);
    const auto text = [&](model::Figure figure) {
        const model::FigureValue* value = figures.find(figure);
        return value ? model::figureText(*value, record.separators) : QString();
    };
    // Each CIELAB as tessellon-calc's text writes it: "L 65.47  a 6.14  b -18.07".
    for (const model::Figure whole : PairLabs) {
        QStringList parts;
        for (int k = 1; k <= 3; ++k) {
            const model::Figure part = model::Figure(int(whole) + k);
            parts << QString::fromUtf8(model::figureName(part).part) + u' ' + text(part);
        }
        lines << FigureLine{label(whole), parts.join(QLatin1String("  "))};
    }
    for (const model::Figure colour : {model::Figure::SrgbRegister, model::Figure::SrgbBeside})
        lines << FigureLine{label(colour), text(colour)};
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
    if (const std::shared_ptr<const colour::PairColour>& pair = record.colour)
        lines << tr("Inks: %1 on plate 1, %2 on plate 2, print condition %3")
                     .arg(plots::PairSwatchPlot::inkCaption(pair->first),
                          plots::PairSwatchPlot::inkCaption(pair->second), pair->condition);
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
