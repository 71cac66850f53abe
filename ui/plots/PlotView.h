#pragma once

#include "numbers/Separators.h"
#include "ui/plots/PlotColours.h"
#include "ui/plots/RegistrationPlotData.h"

#include <QWidget>

#include <memory>

class QPainter;

namespace plots {

// What the registration window's views share: they keep the analysis they
// were given, repaint when it changes, and paint their title on the canvas
// before the plot itself.  A view without an analysis shows just its title.
// The same painting serves the screen (in the palette's colours) and paper
// (paintTo with PlotColours::print() on a picture or a PDF page).  Each view
// names itself and states its figures to assistive tools.
class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    void setData(const RegistrationPlotData& data);
    // The separators of the figures the view writes, from the next paint on.
    void setSeparators(platform::Separators separators);
    // Paints the view as paintEvent does, on white, into any painter (a
    // picture, a PDF page), scaled to fit `target` with its proportions kept.
    void paintTo(QPainter& painter, const QRectF& target) const;
    QSize sizeHint() const override { return {340, 300}; }
    // Small enough that the registration window fits a 640 x 512 screen;
    // titles and notes take more lines to fit.
    QSize minimumSizeHint() const override { return {150, 160}; }

    // Paints the whole view into `bounds` of any paint device, in the
    // painter's font and units: one unit is a pixel of the device the font
    // is measured on (a PDF page at 96 dpi gives the screen's proportions).
    void paintTo(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const;
    // Paints a view of the same kind, data and separators on white into
    // `box`, laid out for that size in the application font rather than
    // scaled from the screen: a picture of the view, whatever the window's
    // size.
    void paintAfresh(QPainter& painter, const QRectF& box) const;

protected:
    const RegistrationPlotData& data() const { return m_data; }
    // A coverage or length in the result form, with the view's separators.
    QString figureText(double value) const;

    // The title at the top of the view; each view translates its own.
    virtual QString title() const = 0;
    // A new view of the same kind, without data.
    virtual std::unique_ptr<PlotView> blank() const = 0;
    // The figures the view shows, in a sentence or two for a screen reader.
    virtual QString describe(const model::RegistrationAnalysis& analysis) const = 0;
    // Called after new data is stored and before the repaint: the place to
    // prepare what every paint would otherwise rebuild.
    virtual void dataChanged() {}
    // Paints the plot into `bounds` (the view below its title), only when
    // there is an analysis.
    virtual void paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                           const model::RegistrationAnalysis& analysis) const = 0;

    // Sets the accessible name from the title; each view calls it once built.
    void nameForAssistiveTools();

    void paintEvent(QPaintEvent* event) final;

private:
    RegistrationPlotData m_data;
    platform::Separators m_separators = platform::systemSeparators();
};

} // namespace plots
