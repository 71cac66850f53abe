#pragma once

#include "ui/plots/RegistrationPlotData.h"

#include <QWidget>

namespace plots {

// The cumulative curve of the covered percentage when plate 2 lands at any
// offset with equal chance: how many registrations give at most a coverage.
// Marks the main window's minimum, "Average" (the midpoint) and maximum, the
// exact mean, and shades the 5th to 95th percentiles.
class DistributionView : public QWidget {
    Q_OBJECT

public:
    explicit DistributionView(QWidget* parent = nullptr);

    void setData(const RegistrationPlotData& data);
    QSize sizeHint() const override { return {340, 300}; }
    QSize minimumSizeHint() const override { return {240, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RegistrationPlotData m_data;
};

} // namespace plots
