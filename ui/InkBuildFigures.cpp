/*
 * Turns a predicted swatch into labelled text figures for the ink build window, its clipboard text
 * and its report. Each figure's label and unit come from the model's figure names, and each number
 * goes through the result form. inkBuildFigures builds the fixed list. inkFigureText joins a value
 * to its unit, and inkFiguresAsText lays the list out as lines.
 */
#include "ui/InkBuildFigures.h"

#include "numbers/NumberText.h"

#include <QCoreApplication>

namespace ui {

namespace {

QString label(model::Figure figure) { return QString::fromUtf8(model::figureName(figure).label); }
QString unit(model::Figure figure) { return QString::fromUtf8(model::figureName(figure).unit); }

InkFigure numberFigure(model::Figure figure, double value, platform::Separators separators)
{
    return {figure, label(figure), inkFigureNumber(value, separators), unit(figure)};
}

} // namespace

QString inkFigureNumber(double value, platform::Separators separators)
{
    // The result form, in which tessellon-calc writes the colour figures.
    return platform::formatResult(value, separators);
}

QVector<InkFigure> inkBuildFigures(const colour::Swatch& swatch, platform::Separators separators)
{
    using model::Figure;
    // Lab is one figure whose three numbers share a line, so it carries no unit of its own.
    const QString lab =
        QStringLiteral("L %1  a %2  b %3")
            .arg(inkFigureNumber(swatch.lab.L, separators), inkFigureNumber(swatch.lab.a, separators),
                 inkFigureNumber(swatch.lab.b, separators));
    QVector<InkFigure> figures{
        {Figure::Lab, label(Figure::Lab), lab, {}},
        {Figure::Srgb, label(Figure::Srgb), swatch.display.hex(), {}},
        {Figure::InGamut,
         label(Figure::InGamut),
         swatch.display.inGamut ? QCoreApplication::translate("InkBuildWindow", "yes")
                                : QCoreApplication::translate("InkBuildWindow", "no, the swatch is clipped"),
         {}},
        numberFigure(Figure::Tac, swatch.tac, separators),
        numberFigure(Figure::TacPrinted, swatch.tacPrinted, separators),
    };
    const Figure layers[] = {Figure::Layers0, Figure::Layers1, Figure::Layers2, Figure::Layers3,
                             Figure::Layers4};
    // The bound is inclusive: the shares run from zero layers up to all InkCount inks, one more
    // entry than there are inks, so layers must hold InkCount + 1 figures.
    for (int count = 0; count <= colour::InkCount; ++count)
        figures.append(numberFigure(layers[count], swatch.layers[std::size_t(count)], separators));
    return figures;
}

QString inkFigureText(const InkFigure& figure)
{
    // Figures without a unit (Lab, sRGB, in gamut) show the bare value; a value "12.50" with unit
    // "%" gives "12.50 %".
    return figure.unit.isEmpty() ? figure.value : figure.value + QLatin1Char(' ') + figure.unit;
}

QString inkFiguresAsText(const QVector<InkFigure>& figures)
{
    QString text;
    // Every line, the last included, ends in a newline; an empty list gives an empty string.
    for (const InkFigure& figure : figures)
        text += figure.label + QLatin1Char('\t') + inkFigureText(figure) + QLatin1Char('\n');
    return text;
}

} // namespace ui
