#pragma once

#include "ui/plots/DistributionPlot.h"
#include "ui/plots/RegistrationView.h"

namespace plots {

// The registration window's distribution view (DistributionPlot), as its layout promotes it.
class DistributionView : public RegistrationView {
    Q_OBJECT

public:
    explicit DistributionView(QWidget* parent = nullptr)
        : RegistrationView(new DistributionPlot, parent)
    {
    }
};

} // namespace plots
