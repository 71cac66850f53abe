#pragma once

#include <QColor>

class QPalette;

namespace plots {

// The colours one painting of a view uses.  On screen they follow the
// palette, so a dark desktop gets a dark canvas whose text and marker
// captions keep a readable contrast; on paper (saved pictures, reports) the
// canvas is white whatever the screen shows.
struct PlotColours {
    QColor background; // the canvas
    QColor text;       // titles, ticks, tick labels, axis titles, the frame
    QColor curve;      // the cumulative curve
    QColor minimum;    // the main window's three figures and the mean
    QColor average;
    QColor maximum;
    QColor mean;
    QColor band;      // the 5th to 95th percentile, translucent
    QColor axisCurve; // the two profiles
    QColor diagonalCurve;

    // Black on white, the colours chosen to stay apart in grey print.
    static PlotColours print();
    // The print colours on the palette's Base, each brought to at least the
    // text contrast against it, since every colour also writes a caption.
    static PlotColours forPalette(const QPalette& palette);
};

} // namespace plots
