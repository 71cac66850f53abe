#pragma once

#include "ui/plots/PlotView.h"
#include "ui/plots/RegistrationPlot.h"

namespace plots {

// One of the registration window's views: a PlotView of a RegistrationPlot
// that the window hands each new analysis and the user's separators.
class RegistrationView : public PlotView {
    Q_OBJECT

public:
    void setData(const RegistrationPlotData& data);
    void setSeparators(platform::Separators separators);

protected:
    // Shows `plot`, which the view owns from here on.
    explicit RegistrationView(RegistrationPlot* plot, QWidget* parent);

private:
    RegistrationPlot* m_plot; // the plot PlotView owns, as the type the window feeds
};

} // namespace plots
