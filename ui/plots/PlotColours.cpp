/*
 * Builds the colour sets plots paint with: a fixed set for paper, and a screen set derived from
 * it. The screen set takes the palette's active Base as the canvas and passes the text and each
 * line colour through readableOn against that canvas.
 */
#include "ui/plots/PlotColours.h"

#include "ui/Contrast.h"

#include <QPalette>

namespace plots {

PlotColours PlotColours::print()
{
    PlotColours colours;
    colours.background = Qt::white;
    colours.text = Qt::black;
    colours.curve = Qt::black;
    colours.minimum = QColor(0x1f, 0x4e, 0x9c);
    colours.average = QColor(0xc0, 0x39, 0x2b);
    colours.maximum = QColor(0x2e, 0x7d, 0x32);
    colours.mean = QColor(0x6a, 0x1b, 0x9a);
    colours.band = QColor(0xff, 0xc1, 0x07, 0x50);
    colours.axisCurve = QColor(0x1f, 0x77, 0xb4);
    colours.diagonalCurve = QColor(0xe6, 0x55, 0x0d);
    return colours;
}

PlotColours PlotColours::forPalette(const QPalette& palette)
{
    // Starting from the print set keeps its hues and the band's colour, so only the canvas, the
    // text and the lines are adjusted.
    PlotColours colours = print();
    const QColor canvas = palette.color(QPalette::Active, QPalette::Base);
    colours.background = canvas;
    colours.text = ui::readableOn(palette.color(QPalette::Active, QPalette::Text), canvas);
    colours.curve = colours.text;
    for (QColor* colour : {&colours.minimum, &colours.average, &colours.maximum, &colours.mean,
                           &colours.axisCurve, &colours.diagonalCurve})
        *colour = ui::readableOn(*colour, canvas);
    // Amber over a dark canvas reads as mud at the strength that tints white.
    if (ui::relativeLuminance(canvas) < 0.2)
        colours.band.setAlpha(0x38);
    return colours;
}

} // namespace plots
