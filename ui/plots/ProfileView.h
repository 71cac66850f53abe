#pragma once

#include "ui/plots/ProfilePlot.h"
#include "ui/plots/RegistrationView.h"

namespace plots {

// The registration window's profile view (ProfilePlot), as its layout promotes it.
class ProfileView : public RegistrationView {
    Q_OBJECT

public:
    explicit ProfileView(QWidget* parent = nullptr)
        : RegistrationView(new ProfilePlot, parent)
    {
    }
};

} // namespace plots
