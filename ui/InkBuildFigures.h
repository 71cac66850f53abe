#pragma once

#include "colour/Swatch.h"
#include "model/FigureNames.h"
#include "numbers/Separators.h"

#include <QString>
#include <QVector>

// The ink build window's figures as text: each with the label, the value and
// the unit tessellon-calc writes for it, the value to the same two decimals,
// so that the window, what it copies and its report agree with
// `tessellon-calc --condition NAME --cmyk C M Y K` digit for digit.
namespace ui {

struct InkFigure {
    model::Figure figure;
    QString label;
    QString value;
    QString unit; // "%" or empty
};

// Lab, sRGB, in gamut, TAC, printed TAC and the five layer shares.
QVector<InkFigure> inkBuildFigures(const colour::Swatch& swatch, platform::Separators separators);

// A value in the result form, as tessellon-calc writes it: two decimals,
// grouped, a tie rounded away from zero, no "-0.00".
QString inkFigureNumber(double value, platform::Separators separators);

// The value with its unit after a space, as the window shows it.
QString inkFigureText(const InkFigure& figure);

// The figures as lines of label, tab and value with its unit, for the clipboard.
QString inkFiguresAsText(const QVector<InkFigure>& figures);

} // namespace ui
