#pragma once

#include "ui/plots/InkBuildPlotData.h"
#include "ui/plots/Plot.h"

#include <QCoreApplication>

namespace plots {

// The predicted colour as a large swatch.  A colour outside the display's
// gamut is shown clipped, with a corner cut off and a note under it, so that
// nobody takes the swatch for the colour itself.
class SwatchPlot : public Plot {
    Q_DECLARE_TR_FUNCTIONS(plots::SwatchPlot)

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
