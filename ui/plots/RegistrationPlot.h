#pragma once

#include "numbers/Separators.h"
#include "ui/plots/Plot.h"
#include "ui/plots/RegistrationPlotData.h"

#include <QCoreApplication>

namespace plots {

// What the registration window's plots share: they keep the analysis they
// were given and write their figures with the separators they were given.
// Without an analysis a plot is just its title.
class RegistrationPlot : public Plot {
    Q_DECLARE_TR_FUNCTIONS(plots::RegistrationPlot)

public:
    void setData(const RegistrationPlotData& data);
    const RegistrationPlotData& data() const { return m_data; }
    // The separators of the figures the plot writes, from the next paint on.
    void setSeparators(platform::Separators separators) { m_separators = separators; }

    QString description() const final;

protected:
    // A coverage or length in the result form, with the plot's separators.
    QString figureText(double value) const;

    // The figures the plot shows, in a sentence or two for a screen reader.
    virtual QString describe(const model::RegistrationAnalysis& analysis) const = 0;
    // Called after new data with an analysis is stored: the place to prepare
    // what every paint would otherwise rebuild.
    virtual void dataChanged() {}
    // Paints the plot into `bounds` (below its title), only when there is an analysis.
    virtual void paintPlot(QPainter& painter, const QRectF& bounds, const PlotColours& colours,
                           const model::RegistrationAnalysis& analysis) const = 0;

private:
    void paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const final;

    RegistrationPlotData m_data;
    platform::Separators m_separators = platform::systemSeparators();
};

} // namespace plots
