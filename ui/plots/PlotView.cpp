#include "ui/plots/PlotView.h"

#include "ui/plots/PlotFrame.h"

#include <QPainter>

#include <algorithm>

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

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintView(painter);
}

void PlotView::paintTo(QPainter& painter, const QRectF& target)
{
    if (width() <= 0 || height() <= 0)
        return;
    const double scale = std::min(target.width() / width(), target.height() / height());
    painter.save();
    painter.translate(target.center() - QPointF(width() * scale, height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setClipRect(rect());
    painter.setFont(font());
    paintView(painter);
    painter.restore();
}

void PlotView::paintView(QPainter& painter)
{
    painter.fillRect(rect(), Qt::white);
    drawTitle(painter, rect(), title());
    if (m_data.analysis)
        paintPlot(painter, *m_data.analysis);
}

} // namespace plots
