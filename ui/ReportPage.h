#pragma once

#include <QString>

class QPdfWriter;

namespace ui {

// Page units of the windows' PDF reports: the screen's 96 per inch, so that
// the plots keep on paper the proportions of text and lines they have on
// screen.
inline constexpr int ReportPageDpi = 96;

// Sets up a one-page report: A4, or Letter where the locale measures in
// inches, 15 mm margins, ReportPageDpi units, the title and the program as
// its maker.
void setUpReportPage(QPdfWriter& writer, const QString& title);

} // namespace ui
