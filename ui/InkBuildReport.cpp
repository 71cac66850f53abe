/*
 * Paints the ink build report onto one PDF page held in memory. The title, the line with the
 * program's version and date, and the descriptor stack down the page, each drawText call returning
 * the y where the next begins. Below them a two-by-two grid holds the swatch beside the figures
 * and the layer shares beside the tone increase curves. The writer and painter live in an inner
 * scope, so painting ends and the document is finished before the buffer closes and the bytes are
 * returned.
 */
#include "ui/InkBuildReport.h"

#include "ui/ReportPage.h"

#include "ui/plots/LayerSharePlot.h"
#include "ui/plots/SwatchPlot.h"
#include "ui/plots/ToneIncreasePlot.h"
#include "ui/plots/WrappedText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace ui {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("InkBuildReport", text); }

// Writes the text from the top of `box` down, wrapped to the box's width,
// and returns where the next line goes.
double drawText(QPainter& painter, const QRectF& box, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    double y = box.top();
    for (const QString& line : plots::wrapText(text, box.width(), metrics)) {
        // Each wrapped line gets a box one font height tall, centred vertically, and y then steps
        // by the line spacing.
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
    return y;
}

// Captions left, values with their units right-aligned.
void drawFigures(QPainter& painter, const QRectF& box, const QVector<InkFigure>& figures)
{
    const QFontMetricsF metrics(painter.font());
    double y = box.top();
    for (const InkFigure& figure : figures) {
        const QString value = inkFigureText(figure);
        // Label and value are drawn into the same row box, one aligned left and one right, so they
        // share the line.
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, figure.label);
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, value);
        // Rows are spaced at 1.2 line spacings; nothing checks them against the box's height.
        y += metrics.lineSpacing() * 1.2;
    }
}

void paintPlot(const plots::Plot& plot, QPainter& painter, const QRectF& box)
{
    // Save and restore keep the plot's own pen and font from reaching what is painted afterwards.
    painter.save();
    painter.setFont(QGuiApplication::font());
    plot.paint(painter, box, plots::PlotColours::print());
    painter.restore();
}

} // namespace

QByteArray inkBuildReportPdf(const InkBuildReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportPage(writer, tr("Ink build"));

        QPainter painter(&writer);
        // The page is measured in the writer's own device units, as are the gap and the cells
        // below.
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        QFont body;
        body.setPointSizeF(9);
        QFont heading = body;
        heading.setPointSizeF(14);
        heading.setBold(true);

        painter.setFont(heading);
        double y = drawText(painter, page, tr("Ink build in %1").arg(report.condition));
        painter.setFont(body);
        const QString date = QLocale().toString(report.date, QLocale::LongFormat);
        const QString made = report.version.isEmpty() ? tr("Tessellon, %1").arg(date)
                                                      : tr("Tessellon %1, %2").arg(report.version, date);
        // adjusted moves only the top edge down to y, so the next text starts under the previous
        // one at full width.
        y = drawText(painter, page.adjusted(0, y, 0, 0), made);
        if (!report.descriptor.isEmpty())
            y = drawText(painter, page.adjusted(0, y, 0, 0), report.descriptor);
        // One empty body line separates the heading block from the grid.
        y += QFontMetricsF(body).lineSpacing();

        // The swatch beside the figures, then the layers beside the curves.
        const double gap = 12;
        const double cellWidth = (page.width() - gap) / 2;
        // Cells are square-ish but capped so both rows fit: a page 1012 wide gives cellWidth 500
        // and at most 425 high, less when half the remaining height is smaller.
        const double cellHeight = std::min(cellWidth * 0.85, (page.height() - y - gap) / 2);
        const QRectF first(page.left(), y, cellWidth, cellHeight);
        plots::SwatchPlot swatch;
        swatch.setData(report.plots);
        paintPlot(swatch, painter, first);
        // paintPlot restored the painter, so the figures get an explicit black pen and the body
        // font.
        painter.setPen(Qt::black);
        painter.setFont(body);
        drawFigures(painter, first.translated(cellWidth + gap, 0), report.figures);
        plots::LayerSharePlot layers;
        layers.setData(report.plots);
        paintPlot(layers, painter, first.translated(0, cellHeight + gap));
        plots::ToneIncreasePlot curves;
        curves.setData(report.plots);
        paintPlot(curves, painter, first.translated(cellWidth + gap, cellHeight + gap));
    }
    buffer.close();
    return bytes;
}

} // namespace ui
