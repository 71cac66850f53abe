#pragma once

#include "ui/plots/RegistrationPlot.h"

namespace plots {

// The covered percentage against the distance of plate 2 from dot-on-dot, in
// micrometres: along a screen axis up to half a cell, and along the diagonal
// up to the centre of the cell (the maximum).  The legend goes inside where
// it covers no curve, else below the plot.
class ProfilePlot : public RegistrationPlot {
    Q_DECLARE_TR_FUNCTIONS(plots::ProfilePlot)

public:
    QString title() const override;

protected:
    QString describe(const model::RegistrationAnalysis& analysis) const override;
    void paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                   const model::RegistrationAnalysis& analysis) const override;
};

} // namespace plots
