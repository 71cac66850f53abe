// The registration window's ruling and register error fields: any text, with
// either decimal separator and in either unit of each.  Only a value within
// its range may come out, in lpi or µm: what the text reads as, converted
// from its unit; and every usable ruling in lpi is a usable register error in
// µm (the ruling's range lies within the register error's).
#include "fuzz/FuzzInput.h"
#include "model/PressUnits.h"
#include "numbers/AppError.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"
#include "ui/RegistrationSettings.h"

#include <QString>

#include <cmath>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    // Bit 0 the decimal comma, bit 1 lines per centimetre, bit 2 millimetres.
    const std::uint8_t choices = input.take<std::uint8_t>();
    const bool decimalComma = choices & 1;
    const platform::Separators separators = decimalComma
                                                ? platform::Separators{QLatin1Char(','), QLatin1Char('.')}
                                                : platform::Separators{QLatin1Char('.'), QLatin1Char(',')};
    const auto rulingUnit =
        choices & 2 ? model::RulingUnit::LinesPerCentimetre : model::RulingUnit::LinesPerInch;
    const auto sigmaUnit = choices & 4 ? model::SigmaUnit::Millimetres : model::SigmaUnit::Micrometres;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(input.rest()), qsizetype(input.restSize()));

    const std::optional<double> ruling = ui::parseRuling(text, separators, rulingUnit);
    const std::optional<double> sigma = ui::parseSigma(text, separators, sigmaUnit);
    if (ruling)
        check(*ruling >= model::MinimumRulingLpi && *ruling <= model::MaximumRulingLpi);
    if (sigma)
        check(*sigma >= model::MinimumSigmaMicrometres && *sigma <= model::MaximumSigmaMicrometres
              && !std::signbit(*sigma));
    if (ruling && rulingUnit == model::RulingUnit::LinesPerInch && sigmaUnit == model::SigmaUnit::Micrometres)
        check(sigma.has_value());
    if (ruling || sigma) {
        // The number the text reads as, converted from its unit, and nothing else.
        double read = 0;
        try {
            read = platform::toDouble(platform::textToFloat(text, separators));
        } catch (const platform::AppError&) {
            std::abort();
        }
        if (ruling)
            check(*ruling == model::rulingInLpi(read, rulingUnit));
        if (sigma)
            check(*sigma == model::sigmaInMicrometres(read, sigmaUnit) + 0.0);
    }
    return 0;
}
