#pragma once

#include "ui/InkBuildFigures.h"
#include "ui/plots/InkBuildPlotData.h"

#include <QByteArray>
#include <QDate>

// The ink build window's report: one PDF page with the condition's name and
// descriptor, the swatch, the figures, the layers and the tone value
// increase curves, on white for print and painted by the plots' own code.
namespace ui {

struct InkBuildReport {
    QString condition;
    QString descriptor;         // the data set's title line
    QVector<InkFigure> figures; // the condition, the build and the figures, as the window copies them
    plots::InkBuildPlotData plots;
    QString version; // the program's, or empty when unknown
    QDate date;
};

// The report as PDF bytes: A4, or Letter where the locale measures in inches.
QByteArray inkBuildReportPdf(const InkBuildReport& report);

} // namespace ui
