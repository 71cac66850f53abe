#include "model/PlateChecks.h"

#include "model/Coverage.h"
#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"

namespace model {

PlateChecks::PlateChecks(NumericField& density, NumericField& dotGain)
    : m_density(density)
    , m_dotGain(dotGain)
{
}

void PlateChecks::verifyDotGain(platform::Separators separators)
{
    // Compared at extended precision: 35.00000000000000001 is above 35.
    if (!(m_dotGain.value() <= m_dotGain.maxValue()))
        m_dotGain.writeText(
            platform::floatToText(m_dotGain.maxValue(), separators)); // runs this check again, nested
    // Read again: the text may just have been cut.  A pasted -1E400 makes the
    // limit too large for a double, which is an overflow.
    m_densityLimit = platform::toDouble(CoverageLimit - m_dotGain.value());
    verifyDensity(separators);
}

void PlateChecks::verifyDensity(platform::Separators separators)
{
    if (m_density.value() > m_densityLimit)
        m_density.writeText(platform::floatToText(m_densityLimit, separators));
}

} // namespace model
