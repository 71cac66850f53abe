#pragma once

#include "ui/plots/InkBuildPlotData.h"
#include "ui/plots/Plot.h"

#include <QCoreApplication>

namespace plots {

// The print condition's tone value increase: for each ink, its effective
// minus its nominal coverage against the nominal tone value, from 0 to
// 100 %, through the steps the data set measured, so the dot gain shows as
// the condition printed it.  Each ink's tone value in the build is marked on
// its curve.
class ToneIncreasePlot : public Plot {
    Q_DECLARE_TR_FUNCTIONS(plots::ToneIncreasePlot)

public:
    QString title() const override;
    QString description() const override;
    void setData(const InkBuildPlotData& data) { m_data = data; }

    // The tone value increase at a tone value, between the measured steps.
    static double increaseAt(const QVector<QPointF>& curve, double tone);

protected:
    void paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const override;

private:
    InkBuildPlotData m_data;
};

} // namespace plots
