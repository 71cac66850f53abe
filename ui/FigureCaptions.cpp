#include "ui/FigureCaptions.h"

#include <cstring>

namespace ui {

QString figureLabel(model::Figure figure) { return QString::fromUtf8(model::figureName(figure).label); }

QString figureCaption(model::Figure figure)
{
    const char* unit = model::figureName(figure).unit;
    QString caption = figureLabel(figure);
    if (*unit != '\0' && std::strcmp(unit, "%") != 0)
        caption += QStringLiteral(" (%1)").arg(QString::fromUtf8(unit));
    return caption + QLatin1Char(':');
}

} // namespace ui
