#include "ui/FigureCaptions.h"

#include <cstring>

namespace ui {

QString figureCaption(model::Figure figure)
{
    const model::FigureName& name = model::figureName(figure);
    const char* unit = name.unit;
    QString caption = QString::fromUtf8(name.label);
    if (*unit != '\0' && std::strcmp(unit, "%") != 0)
        caption += QStringLiteral(" (%1)").arg(QString::fromUtf8(unit));
    return caption + QLatin1Char(':');
}

} // namespace ui
