// The registration window's ruling and register error fields: any text, with
// either decimal separator.  Only a usable number may come out: positive and
// finite, for the ruling with a finite cell; what comes out is the number the
// text reads as; and every usable ruling is a usable register error.
#include "fuzz/FuzzInput.h"
#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"
#include "ui/RegistrationSettings.h"

#include <QString>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool decimalComma = input.take<std::uint8_t>() & 1;
    const platform::Separators separators = decimalComma
                                                ? platform::Separators{QLatin1Char(','), QLatin1Char('.')}
                                                : platform::Separators{QLatin1Char('.'), QLatin1Char(',')};
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(input.rest()), qsizetype(input.restSize()));

    const std::optional<double> ruling = ui::parseRuling(text, separators);
    const std::optional<double> sigma = ui::parseSigma(text, separators);
    for (const std::optional<double>& value : {ruling, sigma}) {
        if (value && !(*value > 0 && std::isfinite(*value)))
            std::abort();
    }
    if (ruling && !std::isfinite(25400.0 / *ruling))
        std::abort();
    if (ruling && !sigma)
        std::abort();
    if (sigma) {
        // The number the text reads as, and nothing else.
        double read = 0;
        try {
            read = platform::toDouble(platform::textToFloat(text, separators));
        } catch (const platform::AppError&) {
            std::abort();
        }
        if (read != *sigma || (ruling && *ruling != read))
            std::abort();
    }
    return 0;
}
