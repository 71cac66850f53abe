/*
 * Breaks text into lines that fit a width, measured by advances, and paints them as a block within
 * a box. wrapText fills lines word by word and splits any word too wide on its own at grapheme
 * boundaries through fittingStart. drawLines places the block by its vertical alignment and clips
 * it, and drawWrappedText does both and returns the block's height.
 */
#include "ui/plots/WrappedText.h"

#include "ui/plots/PlotFrame.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace plots {

namespace {

// The length of the longest start of `word` that fits `width`, ending between
// two characters as the reader sees them, and never less than the first.
qsizetype fittingStart(const QString& word, double width, const QFontMetricsF& metrics)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, word);
    // The first boundary ends the first grapheme, which is kept even if it does not fit.
    qsizetype fitting = boundaries.toNextBoundary();
    // The loop stops before the word's full length, so a word of more than one grapheme always
    // gets a shorter start.
    for (qsizetype end = boundaries.toNextBoundary(); end > 0 && end < word.size();
         end = boundaries.toNextBoundary()) {
        if (metrics.horizontalAdvance(word.left(end)) > width)
            break;
        fitting = end;
    }
    return std::max<qsizetype>(1, fitting);
}

} // namespace

QStringList wrapText(const QString& text, double width, const QFontMetricsF& metrics)
{
    QStringList lines;
    // Empty words are skipped, so runs of spaces collapse. An empty paragraph, such as a blank
    // line, adds no line, and empty text yields none.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // A single character that is still too wide is kept as its own line.
            while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
                const qsizetype start = fittingStart(line, width, metrics);
                // A word that is one grapheme cannot be split further and stays whole.
                if (start >= line.size())
                    break;
                lines << line.left(start);
                line = line.mid(start);
            }
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

double widestLine(const QStringList& lines, const QFontMetricsF& metrics)
{
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void drawLines(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QStringList& lines)
{
    const double height = metricsOf(painter).height();
    const double block = height * double(lines.size());
    double top = box.top();
    if (alignment.testFlag(Qt::AlignBottom))
        top = box.bottom() - block;
    else if (alignment.testFlag(Qt::AlignVCenter))
        top = box.center().y() - block / 2;
    // Each line is vertically centred in its own row, one font height tall.
    const int across = int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.save();
    // The lines fit by their advances; a glyph's ink may still reach a
    // fraction of a pixel past its advance, which must not spill over the box.
    painter.setClipRect(QRectF(box.left(), top, box.width(), block), Qt::IntersectClip);
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left(), top, box.width(), height), across, line);
        top += height;
    }
    painter.restore();
}

double drawWrappedText(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text)
{
    const QFontMetricsF metrics = metricsOf(painter);
    const QStringList lines = wrapText(text, box.width(), metrics);
    drawLines(painter, box, alignment, lines);
    // Returns the block's full height, even where it overflows the box.
    return metrics.height() * double(lines.size());
}

} // namespace plots
