/*
 * Shows a Plot in a widget: each paint event paints the plot over the whole widget rectangle in
 * palette-derived colours. The plot also supplies the widget's accessible name and description.
 */
#include "ui/plots/PlotView.h"

#include <QPainter>

namespace plots {

PlotView::PlotView(std::unique_ptr<Plot> plot, QWidget* parent)
    : QWidget(parent)
    , m_plot(std::move(plot))
{
    // Plot::paint fills its whole bounds, and here the bounds are rect(), so the widget does not
    // need erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(m_plot->title());
    setAccessibleDescription(m_plot->description());
}

PlotView::~PlotView() = default;

void PlotView::plotChanged()
{
    // Only the description is refreshed; the accessible name stays the title read at construction.
    setAccessibleDescription(m_plot->description());
    update();
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_plot->paint(painter, rect(), PlotColours::forPalette(palette()));
}

} // namespace plots
