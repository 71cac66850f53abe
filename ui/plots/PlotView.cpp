#include "ui/plots/PlotView.h"

#include "ui/plots/PlotFrame.h"

#include <QPainter>

namespace plots {

PlotView::PlotView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::setData(const RegistrationPlotData& data)
{
    m_data = data;
    if (m_data.analysis) // views prepare only what they will paint
        dataChanged();
    update();
}

void PlotView::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    update();
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    drawTitle(painter, rect(), title());
    if (m_data.analysis)
        paintPlot(painter, *m_data.analysis);
}

} // namespace plots
