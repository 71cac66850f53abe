#pragma once

#include "ui/plots/LayerSharePlot.h"
#include "ui/plots/PlotView.h"
#include "ui/plots/SwatchPlot.h"
#include "ui/plots/ToneIncreasePlot.h"

namespace plots {

// A view of one of the ink build window's plots, as its layout promotes it;
// show() hands the plot new data and repaints it.
template <typename PlotType>
class InkBuildView : public PlotView {
public:
    explicit InkBuildView(QWidget* parent)
        : InkBuildView(new PlotType, parent)
    {
    }

    const PlotType& typedPlot() const { return *m_typed; }
    // Three of them stand in a column beside the fields.
    QSize sizeHint() const override { return {320, 210}; }
    void show(const InkBuildPlotData& data)
    {
        m_typed->setData(data);
        plotChanged();
    }

private:
    // The view owns the plot; the typed pointer hands it its data.
    InkBuildView(PlotType* plot, QWidget* parent)
        : PlotView(std::unique_ptr<Plot>(plot), parent)
        , m_typed(plot)
    {
    }

    PlotType* m_typed = nullptr;
};

class SwatchView : public InkBuildView<SwatchPlot> {
    Q_OBJECT
public:
    explicit SwatchView(QWidget* parent = nullptr)
        : InkBuildView(parent)
    {
    }
};

class LayerShareView : public InkBuildView<LayerSharePlot> {
    Q_OBJECT
public:
    explicit LayerShareView(QWidget* parent = nullptr)
        : InkBuildView(parent)
    {
    }
};

class ToneIncreaseView : public InkBuildView<ToneIncreasePlot> {
    Q_OBJECT
public:
    explicit ToneIncreaseView(QWidget* parent = nullptr)
        : InkBuildView(parent)
    {
    }
};

} // namespace plots
