#pragma once

#include "ui/RegistrationExport.h"
#include "ui/plots/RegistrationPlotData.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QList>

namespace plots {
class Plot;
}

// What the registration window hands on as pictures: a one-page PDF report
// and the views as a PNG-ready image, both on white for print and painted by
// the plots' own code, no widget involved.  Nothing here runs before the user
// asks for it.
namespace ui {

struct ReportContent {
    RegistrationRecord record;
    QVector<FigureLine> figures; // the window's figures as it shows them
    QString version;             // the program's, or empty when unknown
    QDate date;
};

// The report as PDF bytes: A4, or Letter where the locale measures in inches.
QByteArray registrationReportPdf(const ReportContent& content);

// The plots side by side on white at a size of their own, whatever the
// window's views': each laid out for it in the application font, with the
// caption's lines under them, wrapped where they are longer than the
// picture is wide.
QImage viewsPicture(const QList<const plots::Plot*>& shown, const QStringList& caption);

} // namespace ui
