#include "ui/plots/PlotView.h"

#include "numbers/NumberText.h"
#include "ui/plots/PlotFrame.h"

#include <QPainter>

#include <algorithm>

namespace plots {

PlotView::PlotView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotView::nameForAssistiveTools()
{
    setAccessibleName(title());
    setAccessibleDescription(tr("Empty until the main window calculates."));
}

void PlotView::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    update();
}

QString PlotView::figureText(double value) const { return platform::formatResult(value, m_separators); }

void PlotView::setData(const RegistrationPlotData& data)
{
    m_data = data;
    if (m_data.analysis) { // views prepare only what they will paint
        dataChanged();
        setAccessibleDescription(describe(*m_data.analysis));
    }
    update();
}

void PlotView::paintTo(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.fillRect(bounds, colours.background);
    const double titleHeight = drawTitle(painter, bounds, title(), colours.text);
    if (m_data.analysis)
        paintPlot(painter, bounds.adjusted(0, titleHeight, 0, 0), colours, *m_data.analysis);
    painter.restore();
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTo(painter, rect(), PlotColours::forPalette(palette()));
}

void PlotView::paintTo(QPainter& painter, const QRectF& target) const
{
    if (width() <= 0 || height() <= 0)
        return;
    const double scale = std::min(target.width() / width(), target.height() / height());
    painter.save();
    painter.translate(target.center() - QPointF(width() * scale, height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setFont(font());
    paintTo(painter, rect(), PlotColours::print());
    painter.restore();
}

void PlotView::paintAfresh(QPainter& painter, const QRectF& box) const
{
    const std::unique_ptr<PlotView> view = blank();
    view->resize(box.size().toSize());
    view->m_separators = m_separators;
    view->setData(m_data);
    painter.save();
    painter.setFont(view->font()); // a widget of its own has the application's
    view->paintTo(painter, box, PlotColours::print());
    painter.restore();
}

} // namespace plots
