/*
 * Converts the screen ruling and the register error between the operator's units and the analysis'
 * lines per inch and micrometres, and maps each unit to its shown symbol and to its settings key
 * and back. The range texts convert the fixed lpi and micrometre bounds into the chosen unit and
 * round each end inwards to two decimals, so both printed ends lie inside the accepted range.
 */
#include "model/PressUnits.h"

#include "model/detail/RegistrationFigures.h"

#include <cmath>

namespace model {

namespace {

// Micrometres per inch over the 10000 micrometres in a centimetre, so 2.54 for an inch of 25400.
constexpr double CentimetresPerInch = figures::MicrometresPerInch / 10000.0;
constexpr double MicrometresPerMillimetre = 1000;

// A range end at two decimals at most, rounded towards the inside of the
// range, without trailing zeros.
QString rangeEnd(double value, bool roundUp, QChar decimalPoint)
{
    const double scaled = value * 100;
    // A value already at two decimals stays as it is, whatever the rounding error of the scaling.
    const double nearest = std::round(scaled);
    // E.g. 10 lpi in l/cm gives 393.7007… hundredths, which ceil makes 394, printed "3.94"; 1000
    // lpi gives 39370.07…, which floor makes 39370, printed "393.7".
    const double hundredths = std::abs(scaled - nearest) < 1e-9 * std::max(1.0, std::abs(scaled)) ? nearest
                              : roundUp ? std::ceil(scaled)
                                        : std::floor(scaled);
    QString text = QString::number(hundredths / 100, 'f', 2);
    // The 'f', 2 format always has a point, so this loop stops there and never eats an integer's
    // zeros: "1000.00" becomes "1000.", then "1000".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // Done after the stripping, whose point check looks for '.' only.
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString rangeText(double minimum, double maximum, const QString& symbol, QChar decimalPoint)
{
    return QStringLiteral("%1 to %2 %3")
        .arg(rangeEnd(minimum, true, decimalPoint), rangeEnd(maximum, false, decimalPoint), symbol);
}

} // namespace

double rulingInLpi(double value, RulingUnit unit)
{
    return unit == RulingUnit::LinesPerCentimetre ? value * CentimetresPerInch : value;
}

double rulingInUnit(double lpi, RulingUnit unit)
{
    return unit == RulingUnit::LinesPerCentimetre ? lpi / CentimetresPerInch : lpi;
}

double sigmaInMicrometres(double value, SigmaUnit unit)
{
    // No -0: a perfect register reads and prints as 0.
    return (unit == SigmaUnit::Millimetres ? value * MicrometresPerMillimetre : value) + 0.0;
}

double sigmaInUnit(double micrometres, SigmaUnit unit)
{
    return unit == SigmaUnit::Millimetres ? micrometres / MicrometresPerMillimetre : micrometres;
}

QString rulingUnitSymbol(RulingUnit unit)
{
    return unit == RulingUnit::LinesPerCentimetre ? QStringLiteral("l/cm") : QStringLiteral("lpi");
}

QString sigmaUnitSymbol(SigmaUnit unit)
{
    return unit == SigmaUnit::Millimetres ? QStringLiteral("mm") : QStringLiteral("µm");
}

// The ruling's key is its symbol; the sigma key spells micrometres "um" where the symbol has "µm".
QString rulingUnitKey(RulingUnit unit) { return rulingUnitSymbol(unit); }

QString sigmaUnitKey(SigmaUnit unit)
{
    return unit == SigmaUnit::Millimetres ? QStringLiteral("mm") : QStringLiteral("um");
}

// A key matching no unit gives nullopt, leaving the fallback to the caller.
std::optional<RulingUnit> rulingUnitFromKey(const QString& key)
{
    for (const RulingUnit unit : {RulingUnit::LinesPerInch, RulingUnit::LinesPerCentimetre}) {
        if (key == rulingUnitKey(unit))
            return unit;
    }
    return std::nullopt;
}

std::optional<SigmaUnit> sigmaUnitFromKey(const QString& key)
{
    for (const SigmaUnit unit : {SigmaUnit::Micrometres, SigmaUnit::Millimetres}) {
        if (key == sigmaUnitKey(unit))
            return unit;
    }
    return std::nullopt;
}

QString rulingRangeText(RulingUnit unit, QChar decimalPoint)
{
    return rangeText(rulingInUnit(MinimumRulingLpi, unit), rulingInUnit(MaximumRulingLpi, unit),
                     rulingUnitSymbol(unit), decimalPoint);
}

QString sigmaRangeText(SigmaUnit unit, QChar decimalPoint)
{
    return rangeText(sigmaInUnit(MinimumSigmaMicrometres, unit), sigmaInUnit(MaximumSigmaMicrometres, unit),
                     sigmaUnitSymbol(unit), decimalPoint);
}

} // namespace model
