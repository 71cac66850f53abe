#include "ui/RegistrationReport.h"

#include "ui/ReportPage.h"

#include "ui/plots/DistributionPlot.h"
#include "ui/plots/MapPlot.h"
#include "ui/plots/PairSwatchPlot.h"
#include "ui/plots/ProfilePlot.h"
#include "ui/plots/WrappedText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RegistrationReport", text); }

// A view in a picture: the size of the views in the window when it opens
// on a large screen, a little more.
constexpr QSize PictureViewSize{480, 400};
// Around and between the views, and around the caption.
constexpr int PictureMargin = 12;

// The lines that `lines` take in `width`, each wrapped where it is longer.
QStringList wrapped(const QStringList& lines, double width, const QFontMetricsF& metrics)
{
    QStringList result;
    for (const QString& line : lines)
        result += plots::wrapText(line, width, metrics);
    return result;
}

// Writes lines from the top of `box` down, each wrapped to the box's width,
// and returns where the next line goes.
double drawLines(QPainter& painter, const QRectF& box, const QStringList& lines)
{
    const QFontMetricsF metrics(painter.font());
    double y = box.top();
    for (const QString& line : wrapped(lines, box.width(), metrics)) {
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
    return y;
}

// The figures as a table of two columns: captions left, values right-aligned
// beside a caption's first line.
void drawFigures(QPainter& painter, const QRectF& box, const QVector<FigureLine>& figures)
{
    const QFontMetricsF metrics(painter.font());
    double valueWidth = 0;
    for (const FigureLine& figure : figures)
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(figure.value));
    const double nameWidth = box.width() - valueWidth - metrics.averageCharWidth() * 2;
    double y = box.top();
    for (const FigureLine& figure : figures) {
        const QStringList name = plots::wrapText(figure.name, nameWidth, metrics);
        for (qsizetype k = 0; k < name.size(); ++k)
            painter.drawText(
                QRectF(box.left(), y + double(k) * metrics.lineSpacing(), nameWidth, metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name[k]);
        painter.drawText(QRectF(box.right() - valueWidth, y, valueWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, figure.value);
        y += metrics.lineSpacing() * (double(std::max<qsizetype>(1, name.size())) - 1 + 1.2);
    }
}

// A plot on white for paper, in the application font whatever font its view
// on screen has, laid out for `box` rather than scaled to it.
void paintPlot(const plots::Plot& plot, QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setFont(QGuiApplication::font());
    plot.paint(painter, box, plots::PlotColours::print());
    painter.restore();
}

// The registration plot `plot` of `data`, painted into `box`.
void paintPlot(plots::RegistrationPlot&& plot, const plots::RegistrationPlotData& data, QPainter& painter,
               const QRectF& box)
{
    plot.setData(data);
    paintPlot(plot, painter, box);
}

} // namespace

QByteArray registrationReportPdf(const ReportContent& content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpReportPage(writer, tr("Registration analysis"));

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
        const plots::RegistrationPlotData data{
            content.record.analysis,    reference.minimum,         reference.average,     reference.maximum,
            !content.record.tintsTyped, reference.roundDotAverage, content.record.colour, false};
        const QRectF first(page.left(), y, cellWidth, cellHeight);
        const QRectF second = first.translated(cellWidth + gap, 0);
        const QRectF third = first.translated(0, cellHeight + gap);
        paintPlot(plots::MapPlot(), data, painter, first);
        paintPlot(plots::DistributionPlot(), data, painter, second);
        paintPlot(plots::ProfilePlot(), data, painter, third);
        // The pair's swatches under the profile, the figures running on beside them.
        if (content.record.colour) {
            plots::PairSwatchPlot swatches;
            swatches.setColour(content.record.colour);
            const double stripHeight = std::min(cellHeight * 0.6, page.bottom() - third.bottom() - gap);
            if (stripHeight > 0)
                paintPlot(swatches, painter,
                          QRectF(page.left(), third.bottom() + gap, cellWidth, stripHeight));
        }
        painter.setPen(Qt::black);
        painter.setFont(body);
        drawFigures(
            painter,
            QRectF(third.left() + cellWidth + gap, third.top(), cellWidth, page.bottom() - third.top()),
            content.figures);
    }
    buffer.close();
    return bytes;
}

QImage viewsPicture(const QList<const plots::Plot*>& shown, const QStringList& caption)
{
    // 96 dots per inch, as the views are drawn for: the picture has the
    // screen's proportions and says so in its file.
    constexpr int DotsPerMetre = 3780;
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(DotsPerMetre);
    probe.setDotsPerMeterY(DotsPerMetre);
    const QFont font = QGuiApplication::font();
    const QFontMetricsF metrics(font, &probe);
    const int count = int(shown.size());
    const int width = count * PictureViewSize.width() + (count + 1) * PictureMargin;
    const QStringList lines = wrapped(caption, width - 2 * PictureMargin, metrics);
    const int captionTop = PictureMargin + PictureViewSize.height() + PictureMargin;
    const int height =
        captionTop + int(std::ceil(double(lines.size()) * metrics.lineSpacing())) + PictureMargin;

    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMetre);
    image.setDotsPerMeterY(DotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int k = 0; k < count; ++k)
        paintPlot(
            *shown[k], painter,
            QRectF(QPointF(PictureMargin + k * (PictureViewSize.width() + PictureMargin), PictureMargin),
                   QSizeF(PictureViewSize)));
    painter.setPen(Qt::black);
    painter.setFont(font);
    double y = captionTop;
    for (const QString& line : lines) {
        painter.drawText(QRectF(PictureMargin, y, width - 2 * PictureMargin, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
    return image;
}

} // namespace ui
