#pragma once

#include "ui/plots/PlotView.h"

#include <QImage>
#include <QLineF>
#include <QVector>

namespace plots {

// The heat map of the covered percentage over one cell of offsets of plate 2
// against plate 1, in micrometres, with its colour legend.  Dot-on-dot (the
// minimum) is at the corners, the centred position (the maximum) in the
// middle; a white line follows the offsets that give the exact mean.
class MapView : public PlotView {
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);

protected:
    QString title() const override;
    void dataChanged() override;
    void paintPlot(QPainter& painter, const model::RegistrationAnalysis& analysis) override;

private:
    void drawLegend(QPainter& painter, const QRectF& bar) const;

    QImage m_image;            // one pixel per offset of the map
    QVector<QLineF> m_contour; // the exact mean, in cells
};

} // namespace plots
