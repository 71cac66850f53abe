#pragma once

#include "ui/plots/MapPlot.h"
#include "ui/plots/RegistrationView.h"

namespace plots {

// The registration window's map view (MapPlot), as its layout promotes it.
class MapView : public RegistrationView {
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr)
        : RegistrationView(new MapPlot, parent)
    {
    }
};

} // namespace plots
