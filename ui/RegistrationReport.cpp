#include "ui/RegistrationReport.h"

#include "ui/plots/DistributionView.h"
#include "ui/plots/MapView.h"
#include "ui/plots/ProfileView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QWidget>

namespace ui {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RegistrationReport", text); }

// Page units: the screen's 96 per inch, so the plots keep the proportions of
// their text and lines that they have on screen.
constexpr int PageDpi = 96;

// Writes lines from the top of `box` down and returns where the next line goes.
double drawLines(QPainter& painter, const QRectF& box, const QStringList& lines)
{
    const QFontMetricsF metrics(painter.font());
    double y = box.top();
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line, Qt::ElideRight, box.width()));
        y += metrics.lineSpacing();
    }
    return y;
}

// The figures as a table of two columns: captions left, values right-aligned.
void drawFigures(QPainter& painter, const QRectF& box, const QVector<FigureLine>& figures)
{
    const QFontMetricsF metrics(painter.font());
    double valueWidth = 0;
    for (const FigureLine& figure : figures)
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(figure.value));
    const double nameWidth = box.width() - valueWidth - metrics.averageCharWidth() * 2;
    double y = box.top();
    for (const FigureLine& figure : figures) {
        painter.drawText(QRectF(box.left(), y, nameWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(figure.name, Qt::ElideRight, nameWidth));
        painter.drawText(QRectF(box.right() - valueWidth, y, valueWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, figure.value);
        y += metrics.lineSpacing() * 1.2;
    }
}

// A view built for the page alone, at the size it is painted at, so its
// margins and text are laid out for that size rather than scaled.
void paintView(plots::PlotView&& view, QPainter& painter, const QRectF& box,
               const plots::RegistrationPlotData& data)
{
    view.resize(box.size().toSize());
    view.setData(data);
    view.paintTo(painter, box);
}

} // namespace

QByteArray registrationReportPdf(const ReportContent& content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const bool inches = QLocale().measurementSystem() != QLocale::MetricSystem;
        writer.setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(PageDpi);
        writer.setTitle(tr("Registration analysis"));
        writer.setCreator(QStringLiteral("Tessellon"));

        QPainter painter(&writer);
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        QFont body = QFont();
        body.setPointSizeF(9);
        QFont heading = body;
        heading.setPointSizeF(14);
        heading.setBold(true);

        painter.setFont(heading);
        double y = drawLines(painter, page, {tr("Registration analysis")});
        painter.setFont(body);
        const QString made =
            content.version.isEmpty()
                ? tr("Tessellon, %1").arg(QLocale().toString(content.date, QLocale::LongFormat))
                : tr("Tessellon %1, %2")
                      .arg(content.version, QLocale().toString(content.date, QLocale::LongFormat));
        y = drawLines(painter, page.adjusted(0, y, 0, 0), {made});
        y += QFontMetricsF(body).lineSpacing() * 0.5;
        y = drawLines(painter, page.adjusted(0, y, 0, 0), describedInputs(content.record));
        y += QFontMetricsF(body).lineSpacing();

        // Two views in a row, then the third beside the figures.
        const double gap = 12;
        const double cellWidth = (page.width() - gap) / 2;
        const double cellHeight = std::min(cellWidth * 0.85, (page.height() - y - gap) / 2);
        const ReferenceFigures reference = referenceFigures(content.record);
        const plots::RegistrationPlotData data{content.record.analysis,    reference.minimum,
                                               reference.average,          reference.maximum,
                                               !content.record.tintsTyped, reference.roundDotAverage};
        const QRectF first(page.left(), y, cellWidth, cellHeight);
        const QRectF second = first.translated(cellWidth + gap, 0);
        const QRectF third = first.translated(0, cellHeight + gap);
        paintView(plots::MapView(), painter, first, data);
        paintView(plots::DistributionView(), painter, second, data);
        paintView(plots::ProfileView(), painter, third, data);
        painter.setPen(Qt::black);
        painter.setFont(body);
        drawFigures(painter, third.translated(cellWidth + gap, 0), content.figures);
    }
    buffer.close();
    return bytes;
}

QImage viewsPicture(const QWidget* panel, const QList<plots::PlotView*>& views, const QStringList& caption)
{
    const QFontMetricsF metrics(panel->font());
    const double captionHeight = caption.size() * metrics.lineSpacing() + metrics.lineSpacing() * 0.5;
    const QSizeF logical(panel->width(), panel->height() + captionHeight);
    const qreal ratio = panel->devicePixelRatioF();
    QImage image((logical * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);

    QPainter painter(&image);
    for (plots::PlotView* view : views)
        view->paintTo(painter, QRectF(view->mapTo(panel, QPoint()), view->size()));
    painter.setPen(Qt::black);
    painter.setFont(panel->font());
    drawLines(painter,
              QRectF(metrics.averageCharWidth(), panel->height() + metrics.lineSpacing() * 0.25,
                     panel->width() - 2 * metrics.averageCharWidth(), captionHeight),
              caption);
    return image;
}

} // namespace ui
