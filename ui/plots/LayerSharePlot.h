#pragma once

#include "ui/plots/InkBuildPlotData.h"
#include "ui/plots/Plot.h"

#include <QCoreApplication>

namespace plots {

// A bar for each number of ink layers, 0 to 4: the share of the paper that
// lies under that many layers, in percent.
class LayerSharePlot : public Plot {
    Q_DECLARE_TR_FUNCTIONS(plots::LayerSharePlot)

public:
    QString title() const override;
    QString description() const override;
    void setData(const InkBuildPlotData& data) { m_data = data; }

protected:
    void paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const override;

private:
    InkBuildPlotData m_data;
};

} // namespace plots
