#include "model/Figures.h"

#include "model/DotShape.h"
#include "numbers/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace model {

void Figures::add(Figure figure, double number)
{
    const FigureName& name = figureName(figure);
    set({figure, number, name.unit, name.form});
}

void Figures::add(Figure figure, double number, NumberForm form)
{
    set({figure, number, figureName(figure).unit, form});
}

void Figures::set(const FigureValue& value)
{
    signed char& at = m_index[std::size_t(value.figure)];
    if (at < 0)
        at = static_cast<signed char>(m_size++);
    m_values[std::size_t(at)] = value;
}

std::optional<double> Figures::number(Figure figure) const
{
    if (const FigureValue* value = find(figure))
        return value->number;
    return std::nullopt;
}

namespace {

bool isWhole(double number)
{
    return std::isfinite(number) && std::floor(number) == number
           && std::fabs(number) <= double(std::numeric_limits<long long>::max() / 2);
}

} // namespace

int writeFigureNumber(const FigureValue& value, platform::Separators separators, char16_t* out)
{
    switch (value.form) {
    case NumberForm::Result:
        return platform::writeResult(value.number, separators, out);
    case NumberForm::Whole:
        if (isWhole(value.number)) {
            char digits[24];
            const std::to_chars_result written =
                std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value.number));
            const int length = int(written.ptr - digits);
            for (int i = 0; i < length; ++i)
                out[i] = char16_t(digits[i]);
            return length;
        }
        break;
    case NumberForm::General:
    case NumberForm::ShapeName:
        break;
    }
    return platform::writeFloatText(value.number, separators, out);
}

QString figureText(const FigureValue& value, platform::Separators separators)
{
    if (value.form == NumberForm::ShapeName && isWhole(value.number) && value.number >= 0
        && value.number < DotShapeCount)
        return dotShapeName(DotShape(int(value.number)));
    char16_t text[platform::NumberTextCapacity];
    return QString(reinterpret_cast<const QChar*>(text), writeFigureNumber(value, separators, text));
}

} // namespace model
