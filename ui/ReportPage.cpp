/*
 * Prepares a PDF writer for a one-page report, with a Letter page for non-metric locales and A4
 * otherwise, fixed margins and a fixed resolution.
 */
#include "ui/ReportPage.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace ui {

void setUpReportPage(QPdfWriter& writer, const QString& title)
{
    // Any system other than metric, whether US or UK imperial, counts as inches.
    const bool inches = QLocale().measurementSystem() != QLocale::MetricSystem;
    writer.setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(ReportPageDpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tessellon"));
}

} // namespace ui
