/*
 * Passes each new data set and separator choice to the plot the view owns, then has the view
 * refresh.
 */
#include "ui/plots/RegistrationView.h"

namespace plots {

// m_plot aliases the same pointer that PlotView takes ownership of.
RegistrationView::RegistrationView(RegistrationPlot* plot, QWidget* parent)
    : PlotView(std::unique_ptr<Plot>(plot), parent)
    , m_plot(plot)
{
}

void RegistrationView::setData(const RegistrationPlotData& data)
{
    m_plot->setData(data);
    plotChanged();
}

void RegistrationView::setSeparators(platform::Separators separators)
{
    m_plot->setSeparators(separators);
    update();
}

} // namespace plots
