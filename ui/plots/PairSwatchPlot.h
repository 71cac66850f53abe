#pragma once

#include "colour/PairColour.h"
#include "ui/plots/Plot.h"
#include "ui/plots/PlotView.h"

#include <QCoreApplication>

#include <memory>

namespace plots {

// The colour the registration window's pair of inks prints, as four swatches
// side by side: at perfect register (dots on dots), with the dots beside
// each other, on average under the register error σ, and with the screens
// rotated against each other.  A swatch outside the display's gamut has its
// corner cut off, as the ink build window's swatch.
class PairSwatchPlot : public Plot {
    Q_DECLARE_TR_FUNCTIONS(plots::PairSwatchPlot)

public:
    QString title() const override;
    QString description() const override;
    void setColour(std::shared_ptr<const colour::PairColour> colour) { m_colour = std::move(colour); }

    // "Cyan", "Magenta", ... as the ink choices name them.
    static QString inkCaption(colour::Ink ink);

protected:
    void paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const override;

private:
    std::shared_ptr<const colour::PairColour> m_colour;
};

// The pair's swatches in the registration window, as its layout promotes them.
class PairSwatchView : public PlotView {
    Q_OBJECT

public:
    explicit PairSwatchView(QWidget* parent = nullptr)
        : PairSwatchView(new PairSwatchPlot, parent)
    {
    }

    void setColour(std::shared_ptr<const colour::PairColour> colour)
    {
        m_typed->setColour(std::move(colour));
        plotChanged();
    }
    // A strip of four swatches under the figures.
    QSize sizeHint() const override { return {360, 120}; }
    QSize minimumSizeHint() const override { return {200, 100}; }

private:
    PairSwatchView(PairSwatchPlot* plot, QWidget* parent)
        : PlotView(std::unique_ptr<Plot>(plot), parent)
        , m_typed(plot)
    {
    }

    PairSwatchPlot* m_typed = nullptr; // the plot PlotView owns
};

} // namespace plots
