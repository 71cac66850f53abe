/*
 * Keeps the window's data and writes figures with the plot's separators. Painting and describing
 * are handed to the subclass only once an analysis is set.
 */
#include "ui/plots/RegistrationPlot.h"

#include "numbers/NumberText.h"

namespace plots {

void RegistrationPlot::setData(const RegistrationPlotData& data)
{
    m_data = data;
    if (m_data.analysis) // plots prepare only what they will paint
        dataChanged();
}

QString RegistrationPlot::description() const
{
    if (!m_data.analysis)
        return tr("Empty until the main window calculates.");
    return describe(*m_data.analysis);
}

// Formats through platform::formatResult, so a setSeparators call takes effect at the next paint.
QString RegistrationPlot::figureText(double value) const
{
    return platform::formatResult(value, m_separators);
}

void RegistrationPlot::paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    if (m_data.analysis)
        paintPlot(painter, bounds, colours, *m_data.analysis);
}

} // namespace plots
