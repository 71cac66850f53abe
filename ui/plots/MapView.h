#pragma once

#include "ui/plots/RegistrationPlotData.h"

#include <QImage>
#include <QLineF>
#include <QVector>
#include <QWidget>

namespace plots {

// The heat map of the covered percentage over one cell of offsets of plate 2
// against plate 1, in micrometres, with its colour legend.  Dot-on-dot (the
// minimum) is at the corners, the centred position (the maximum) in the
// middle; a white line follows the offsets that give the exact mean.
class MapView : public QWidget {
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);

    void setData(const RegistrationPlotData& data);
    QSize sizeHint() const override { return {340, 300}; }
    QSize minimumSizeHint() const override { return {240, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLegend(QPainter& painter, const QRectF& bar) const;

    RegistrationPlotData m_data;
    QImage m_image;            // one pixel per offset of the map
    QVector<QLineF> m_contour; // the exact mean, in cells
};

} // namespace plots
