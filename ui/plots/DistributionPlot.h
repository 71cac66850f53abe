#pragma once

#include "ui/plots/RegistrationPlot.h"

namespace plots {

// The cumulative curve of the covered percentage when plate 2 lands at any
// offset with equal chance: how many registrations give at most a coverage.
// Marks the extremes and the "Average" the analysis is read against
// (RegistrationPlotData), the exact mean, and shades the 5th to 95th
// percentiles.  Each marker's caption goes where no line crosses it.
class DistributionPlot : public RegistrationPlot {
    Q_DECLARE_TR_FUNCTIONS(plots::DistributionPlot)

public:
    QString title() const override;

protected:
    QString describe(const model::RegistrationAnalysis& analysis) const override;
    void paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                   const model::RegistrationAnalysis& analysis) const override;
};

} // namespace plots
