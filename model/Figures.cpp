/*
 * Copies, clears and reads a Figures result, and writes a FigureValue's number as its NumberForm
 * asks. Copying and clearing touch only the first m_size values and the index slots of the figures
 * present, which keeps m_index holding a place exactly for the figures set. figureText() handles a
 * shape name and hands every other form to writeFigureNumber(), whose unmatched cases fall back to
 * general float text.
 */
#include "model/Figures.h"

#include "model/DotShape.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace model {

// Copies the whole index, since unset slots are -1 in both, but only other's set values; entries
// past m_size here are never read.
void Figures::copyValues(const Figures& other)
{
    tints = other.tints;
    settings = other.settings;
    reference = other.reference;
    m_index = other.m_index;
    m_size = other.m_size;
    std::copy(other.begin(), other.end(), m_values.begin());
}

Figures& Figures::operator=(const Figures& other)
{
    if (this != &other) {
        plates = other.plates;
        copyValues(other);
    }
    return *this;
}

// Only plates is moved. The rest is copied, so other keeps its figures.
Figures& Figures::operator=(Figures&& other) noexcept
{
    if (this != &other) {
        plates = std::move(other.plates);
        copyValues(other);
    }
    return *this;
}

// Resets only the slots of the figures present: after adding Ruling and Sigma, m_index[Ruling] and
// m_index[Sigma] go back to -1, and the rest are already -1.
void Figures::clear()
{
    for (int i = 0; i < m_size; ++i)
        m_index[std::size_t(m_values[std::size_t(i)].figure)] = -1;
    m_size = 0;
    plates.clear();
    tints.reset();
    settings.reset();
    reference.reset();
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
    // The bound keeps the later cast to long long in range.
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
        // Grey levels and ranks, 0 to 255, many to a row.
        if (value.number >= 0 && value.number < 1000 && int(value.number) == value.number) {
            const int whole = int(value.number);
            int length = 0;
            if (whole >= 100)
                out[length++] = char16_t('0' + whole / 100);
            if (whole >= 10)
                out[length++] = char16_t('0' + whole / 10 % 10);
            out[length++] = char16_t('0' + whole % 10);
            return length;
        }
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
    case NumberForm::Rgb:
        if (isWhole(value.number) && value.number >= 0 && value.number <= 0xFFFFFF) {
            static const char hex[] = "0123456789abcdef";
            const int rgb = int(value.number);
            out[0] = u'#';
            for (int digit = 0; digit < 6; ++digit)
                out[1 + digit] = char16_t(hex[(rgb >> (20 - 4 * digit)) & 0xF]);
            return 7;
        }
        break;
    case NumberForm::Truth:
        if (value.number == 0 || value.number == 1) {
            const char* word = value.number != 0 ? "true" : "false";
            int length = 0;
            for (; word[length]; ++length)
                out[length] = char16_t(word[length]);
            return length;
        }
        break;
    case NumberForm::General:
    case NumberForm::ShapeName:
    case NumberForm::Composite:
        break;
    }
    // Reached by General, ShapeName and Composite, and by any value its form cannot show.
    return platform::writeFloatText(value.number, separators, out);
}

QString figureText(const FigureValue& value, platform::Separators separators)
{
    // Only the index of a listed DotShape becomes a name; 7 or 2.5 is written as a number.
    if (value.form == NumberForm::ShapeName && isWhole(value.number) && value.number >= 0
        && value.number < DotShapeCount)
        return dotShapeName(DotShape(int(value.number)));
    char16_t text[platform::NumberTextCapacity];
    return QString(reinterpret_cast<const QChar*>(text), writeFigureNumber(value, separators, text));
}

} // namespace model
