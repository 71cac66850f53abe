#pragma once

#include "ui/plots/RegistrationPlot.h"

#include <QImage>
#include <QLineF>
#include <QVector>

namespace plots {

// The heat map of the covered percentage over one cell of offsets of plate 2
// against plate 1, in micrometres, with its colour legend.  Dot-on-dot (the
// minimum) is at the corners, the centred position (the maximum) in the
// middle; a white line follows the offsets that give the exact mean, and a
// dashed circle of radius sigma around dot-on-dot shows where a press that
// aims there mostly lands.  With the pair's colour in the data it can show
// the colour's ΔE00 from perfect register at every offset instead, on a scale
// of its own from 0, the white line then at the mean ΔE00, or the coverage
// painted in the very colours the pair prints.
class MapPlot : public RegistrationPlot {
    Q_DECLARE_TR_FUNCTIONS(plots::MapPlot)

public:
    QString title() const override;

protected:
    QString describe(const model::RegistrationAnalysis& analysis) const override;
    void dataChanged() override;
    void paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                   const model::RegistrationAnalysis& analysis) const override;

private:
    // What the map's colours stand for: the covered percentage, or the
    // colour's ΔE00 from perfect register when the data asks for it.
    struct Scale {
        double low = 0;
        double high = 0;
        double mean = 0;
        bool flat = false;
        bool colourShift = false;
        bool predicted = false; // the coverage's scale, in the predicted colours
    };
    // The colour of the map at `t`, 0 (the scale's low end) to 1, as the
    // scale paints it.
    QColor scaleColour(const Scale& scale, double t) const;
    Scale scale(const model::RegistrationAnalysis& analysis) const;
    // A value of the scale with its unit: "52.00 %", "ΔE00 1.25".
    QString scaleText(const Scale& scale, double value) const;
    // The dots the map was made for, as the shape choice names them.
    QString shapeNote(const model::RegistrationAnalysis& analysis) const;
    void drawLegend(QPainter& painter, const QRectF& bar, const PlotColours& colours,
                    const Scale& scale) const;
    // The map's image over `area`, smoothed as it is scaled.
    void drawMap(QPainter& painter, const QRectF& area) const;
    void drawSigma(QPainter& painter, const QRectF& area, const model::RegistrationAnalysis& analysis) const;

    QImage m_image;            // one pixel per offset of the map
    QVector<QLineF> m_contour; // the exact mean, in cells
    // The image as last scaled for a device, and for which target and image:
    // the screen repaints at one size, so it is scaled once, not per paint.
    mutable QImage m_scaled;
    mutable QRectF m_scaledTarget;
    mutable qint64 m_scaledFrom = 0;
};

// The colour of the map at `t`, 0 (the least coverage) to 1 (the most).
QColor mapColour(double t);

} // namespace plots
