#pragma once

#include <QString>

#include <optional>

// The screen ruling and the register error as a press operator gives them,
// in either of two units each, and the range in which the registration
// analysis takes them.  The window's fields, the remembered settings and
// tessellon-calc's options all check a value here, so they accept and refuse
// the same values.  The analysis itself always takes lines per inch and
// micrometres.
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

// A value of the unit in the analysis' unit, and back.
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

enum class PressValueProblem {
    NotANumber, // not finite
    OutOfRange,
};

// A value checked against its range: the value in the analysis' unit (lpi or
// µm), or why it cannot be used.
struct PressValue {
    double canonical = 0;
    std::optional<PressValueProblem> problem;

    bool usable() const { return !problem; }
};

// The ruling `value` in `unit`: usable from MinimumRulingLpi to
// MaximumRulingLpi inclusive.
PressValue checkRuling(double value, RulingUnit unit);
// The register error `value` in `unit`: usable from 0 (a perfect register) to
// MaximumSigmaMicrometres inclusive; -0 comes out as 0.
PressValue checkSigma(double value, SigmaUnit unit);

// The range as a message states it in a unit, its ends rounded inwards so
// that both lie in it: "10 to 1000 lpi", "3.94 to 393.7 l/cm".  The decimal
// point is given by the caller.
QString rulingRangeText(RulingUnit unit, QChar decimalPoint = QLatin1Char('.'));
QString sigmaRangeText(SigmaUnit unit, QChar decimalPoint = QLatin1Char('.'));

} // namespace model
