#pragma once

#include "ui/plots/RegistrationPlotData.h"

#include <QWidget>

class QPainter;

namespace plots {

// What the registration window's views share: they keep the analysis they
// were given, repaint when it changes, and paint their title on white before
// the plot itself.  A view without an analysis shows just its title.
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    void setData(const RegistrationPlotData& data);
    // Paints the view as paintEvent does, on white, into any painter (a
    // picture, a PDF page), scaled to fit `target` with its proportions kept.
    void paintTo(QPainter& painter, const QRectF& target);
    QSize sizeHint() const override { return {340, 300}; }
    // Small enough that the registration window fits a 640 x 512 screen;
    // titles and notes shorten to fit.
    QSize minimumSizeHint() const override { return {150, 160}; }

protected:
    const RegistrationPlotData& data() const { return m_data; }

    // The title at the top of the view; each view translates its own.
    virtual QString title() const = 0;
    // Called after new data is stored and before the repaint: the place to
    // prepare what every paint would otherwise rebuild.
    virtual void dataChanged() {}
    // Paints the plot below the title, only when there is an analysis.
    virtual void paintPlot(QPainter& painter, const model::RegistrationAnalysis& analysis) = 0;

    void paintEvent(QPaintEvent* event) final;

private:
    // The whole view in the widget's own coordinates.
    void paintView(QPainter& painter);

    RegistrationPlotData m_data;
};

} // namespace plots
