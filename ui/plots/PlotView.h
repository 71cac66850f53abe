#pragma once

#include "ui/plots/Plot.h"

#include <QWidget>

#include <memory>

namespace plots {

// A plot on the screen: the widget paints the plot it holds over its whole
// area in the palette's colours and the widget's font, and names the plot
// and states its figures to assistive tools.  Menus, tool tips and layout
// are the window's, as for any widget.
class PlotView : public QWidget {
    Q_OBJECT

public:
    // Shows `plot`, which the view owns from here on.
    explicit PlotView(std::unique_ptr<Plot> plot, QWidget* parent = nullptr);
    ~PlotView() override;

    const Plot& plot() const { return *m_plot; }
    // To be called once the plot's data changed: repaints it and states its
    // new figures.
    void plotChanged();

    QSize sizeHint() const override { return {340, 300}; }
    // Small enough that the registration window fits a 640 x 512 screen;
    // titles and notes take more lines to fit.
    QSize minimumSizeHint() const override { return {150, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Plot> m_plot;
};

} // namespace plots
