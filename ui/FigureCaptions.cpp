/*
 * Builds figure captions as the table's label, a bracketed unit unless it is empty or "%", then a
 * colon.
 */
#include "ui/FigureCaptions.h"

#include <cstring>

namespace ui {

// The one-argument form captions as for model::DotShape::SimpleDot.
QString figureCaption(model::Figure figure) { return figureCaption(figure, model::DotShape::SimpleDot); }

QString figureCaption(model::Figure figure, model::DotShape analysed)
{
    const char* unit = model::figureName(figure).unit;
    QString caption = QString::fromUtf8(model::figureLabel(figure, analysed));
    if (*unit != '\0' && std::strcmp(unit, "%") != 0)
        caption += QStringLiteral(" (%1)").arg(QString::fromUtf8(unit));
    return caption + QLatin1Char(':');
}

} // namespace ui
