/*
 * Paints a pair's colour as a row of four swatches, each with a wrapped caption under it, and
 * supplies the title and screen-reader text that name the two inks, the condition and each
 * swatch's hex value. Plot::paint fills the canvas and draws the title, then calls paintBody with
 * the space below it. paintBody sizes the gaps and caption rows from the painter's font metrics,
 * so the layout scales with the font. Until a colour is set, the title is generic, the description
 * says no inks are chosen, and the body stays empty.
 */
#include "ui/plots/PairSwatchPlot.h"

#include "ui/plots/PlotFrame.h"
#include "ui/plots/WrappedText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace plots {

namespace {

// One swatch: the caption written under it and the colour it is filled with.
struct Shown {
    QString caption;
    colour::DisplayColour display;
};

// The swatch's outline: a rectangle, with a corner cut off where the colour
// had to be clipped to the display's gamut.
QPainterPath outline(const QRectF& area, bool inGamut)
{
    QPainterPath path;
    if (inGamut) {
        path.addRect(area);
        return path;
    }
    // The cut is a quarter of the shorter side, so an 80 by 40 swatch loses a 10 by 10 corner at
    // its top right.
    const double cut = std::min(area.width(), area.height()) / 4;
    path.moveTo(area.topLeft());
    path.lineTo(area.right() - cut, area.top());
    path.lineTo(area.right(), area.top() + cut);
    path.lineTo(area.bottomRight());
    path.lineTo(area.bottomLeft());
    path.closeSubpath();
    return path;
}

} // namespace

QString PairSwatchPlot::inkCaption(colour::Ink ink)
{
    switch (ink) {
    case colour::Ink::Cyan:
        return tr("Cyan");
    case colour::Ink::Magenta:
        return tr("Magenta");
    case colour::Ink::Yellow:
        return tr("Yellow");
    case colour::Ink::Black:
        return tr("Black");
    }
    // An Ink value outside the four cases gives an empty caption.
    return QString();
}

QString PairSwatchPlot::title() const
{
    if (!m_colour)
        return tr("Colour of the pair");
    return tr("%1 and %2 in %3")
        .arg(inkCaption(m_colour->first), inkCaption(m_colour->second), m_colour->condition);
}

QString PairSwatchPlot::description() const
{
    if (!m_colour)
        return tr("No inks chosen.");
    return tr("Swatches: %1 at perfect register, %2 with the dots beside each other, %3 on average with "
              "the register error, %4 with rotated screens.")
        .arg(m_colour->shift.registerDisplay.hex(), m_colour->shift.besideDisplay.hex(),
             m_colour->sigmaMeanDisplay.hex(), m_colour->rotatedDisplay.hex());
}

void PairSwatchPlot::paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    if (!m_colour)
        return;
    const std::array<Shown, 4> shown{{
        {tr("perfect register"), m_colour->shift.registerDisplay},
        {tr("dots beside each other"), m_colour->shift.besideDisplay},
        {tr("mean with σ"), m_colour->sigmaMeanDisplay},
        {tr("rotated screens"), m_colour->rotatedDisplay},
    }};
    const QFontMetricsF metrics = metricsOf(painter);
    const double gap = metrics.averageCharWidth() * 1.5;
    // Four swatches share the width with five gaps: one before each swatch and one after the last.
    // With 400 px of bounds and a 9 px gap, each swatch is (400 - 45) / 4 = 88.75 px wide.
    const double width = (bounds.width() - gap * double(shown.size() + 1)) / double(shown.size());
    // Captions wrap to the swatch's width; the tallest sets the row's height.
    std::array<QStringList, 4> captions;
    // Starts at one, so the caption row keeps at least one line's height.
    qsizetype lines = 1;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        captions[k] = wrapText(shown[k].caption, width, metrics);
        lines = std::max(lines, captions[k].size());
    }
    const double captionHeight = double(lines) * metrics.lineSpacing();
    // The swatches take what is left after the caption rows and half a line of space.
    const double height = bounds.height() - captionHeight - metrics.height() / 2;
    // Bounds too small for positive swatch sizes paint nothing rather than inverted rectangles.
    if (width <= 0 || height <= 0)
        return;
    // Saving keeps the antialiasing, pen and brush changes from leaking to the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const QRectF area(bounds.left() + gap + double(k) * (width + gap), bounds.top(), width, height);
        const colour::DisplayColour& d = shown[k].display;
        painter.setPen(QPen(colours.text, 1));
        painter.setBrush(QColor(d.red, d.green, d.blue));
        painter.drawPath(outline(area, d.inGamut));
        // Each caption box starts 2 px below its swatch and is as wide as the swatch.
        drawLines(painter, QRectF(area.left(), area.bottom() + 2, width, captionHeight),
                  Qt::AlignHCenter | Qt::AlignTop, captions[k]);
    }
    painter.restore();
}

} // namespace plots
