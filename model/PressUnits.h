#pragma once

#include <QString>

#include <optional>

// The screen ruling and the register error as a press operator gives them,
// in either of two units each, and the range in which the registration
// analysis takes them.  The window's fields and tessellon-calc's options
// convert a value from its unit here, and model::validate (AnalysisSettings.h)
// holds it to the range, so they accept and refuse the same values.  The
// analysis itself always takes lines per inch and micrometres.
namespace model {

enum class RulingUnit { LinesPerInch, LinesPerCentimetre };
enum class SigmaUnit { Micrometres, Millimetres };

// The rulings print has a use for, from coarse newsprint and posters to the
// finest stochastic-like screens, and a register error from a perfect press up
// to a millimetre, far beyond any cell of those rulings.
inline constexpr double MinimumRulingLpi = 10;
inline constexpr double MaximumRulingLpi = 1000;
inline constexpr double MinimumSigmaMicrometres = 0;
inline constexpr double MaximumSigmaMicrometres = 1000;

// A value of the unit in the analysis' unit, and back.  A register error of
// -0 comes out as 0, a perfect register.
double rulingInLpi(double value, RulingUnit unit);
double rulingInUnit(double lpi, RulingUnit unit);
double sigmaInMicrometres(double value, SigmaUnit unit);
double sigmaInUnit(double micrometres, SigmaUnit unit);

// The unit's short symbol as fields and messages show it: "lpi", "l/cm";
// "µm", "mm".
QString rulingUnitSymbol(RulingUnit unit);
QString sigmaUnitSymbol(SigmaUnit unit);

// The unit's name in the remembered settings ("lpi", "l/cm", "um", "mm"), and
// the unit of such a name.
QString rulingUnitKey(RulingUnit unit);
QString sigmaUnitKey(SigmaUnit unit);
std::optional<RulingUnit> rulingUnitFromKey(const QString& key);
std::optional<SigmaUnit> sigmaUnitFromKey(const QString& key);

// The range as a message states it in a unit, its ends rounded inwards so
// that both lie in it: "10 to 1000 lpi", "3.94 to 393.7 l/cm".  The decimal
// point is given by the caller.
QString rulingRangeText(RulingUnit unit, QChar decimalPoint = QLatin1Char('.'));
QString sigmaRangeText(SigmaUnit unit, QChar decimalPoint = QLatin1Char('.'));

} // namespace model
