#pragma once

#include "colour/PairColour.h"
#include "model/Coverage.h"
#include "model/Figures.h"
#include "model/PlateFields.h"
#include "model/Registration.h"
#include "numbers/Separators.h"
#include "ui/RegistrationSettings.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>

// The registration analysis as text for the files, the clipboard and the
// captions the window hands on.  No widgets: what the window shows comes in
// as values.
namespace ui {

// One analysis and everything it was made from.
struct RegistrationRecord {
    model::CoverageResult coverage;
    std::optional<model::Plates> entries; // when the main window passed them on
    RegistrationSettings settings;
    std::shared_ptr<const model::RegistrationAnalysis> analysis;
    platform::Separators separators; // the user's, for what people read
    // The tints were typed in the window: the analysis is not of the main
    // window's plates, and its own extremes and their midpoint stand in for
    // that window's minimum, "Average" and maximum.
    bool tintsTyped = false;
    // The colour the pair prints, when the window's two inks are chosen:
    // its ΔE00 figures join the analysis's, and what is saved names the
    // inks and the condition.
    std::shared_ptr<const colour::PairColour> colour;
};

// The three figures the analysis is read against: its extremes and the
// "Average" it ranks (model::ReferenceFigures says whose they are).
using ReferenceFigures = model::ReferenceFigures;
ReferenceFigures referenceFigures(const RegistrationRecord& record);

// The analysis' figures as numbers, what the window shows, copies, saves and
// prints, each written at that moment.
model::Figures recordFigures(const RegistrationRecord& record);

// The two tints analysed: the plates' effective coverages, or the typed ones.
std::pair<double, double> analysedTints(const RegistrationRecord& record);

// A figure as the window shows it: its caption and its text.
struct FigureLine {
    QString name;
    QString value;
};

// The figures and the whole map as CSV: "figure,value,unit" rows, each figure
// under its key in the table of figure names and with a point as the decimal
// separator, then the map with the offsets in micrometres.  As in
// tessellon-calc's rows, minimum, average and maximum are the main window's
// round-dot figures for its plates, and shape_minimum and shape_maximum the
// analysed shape's own extremes.
QString registrationCsv(const RegistrationRecord& record);

// A figure as the window captions it beside an analysis of `analysed` dots,
// without the colon, and written in its form with the user's separators.
FigureLine figureLine(const model::FigureValue& value, model::DotShape analysed,
                      platform::Separators separators);

// "name<TAB>value" lines, which a spreadsheet pastes as two columns.
QString tabSeparatedFigures(const QVector<FigureLine>& figures);

// What the analysis was made from, named as the window captions its figures:
// the plates as entered (when the main window passed them on), the two tints
// analysed (the plates' effective coverages, or the typed tints), the dot shape by its tessellon-calc name,
// the ruling and σ as entered; with the pair's colour, the print condition and the two inks.  What the
// clipboard holds before the figures.
QVector<FigureLine> analysedInputs(const RegistrationRecord& record);

// The pair's colours, when the record has them: at perfect register, with
// the dots beside each other, with rotated screens (CIELAB as tessellon-calc
// writes it) and the display colours of the first two.  Copied and printed
// after the figures.
QVector<FigureLine> pairColourLines(const RegistrationRecord& record);

// The plates, the extremes and the "Average" the analysis is read against
// (referenceFigures), the ruling and σ, and the dot shape, a line each,
// in the user's number format: what a saved picture or report was made for.
QStringList describedInputs(const RegistrationRecord& record);

// "registration-50-70.csv": a file name from the tints analysed, with the
// shape's name before them for any shape but the main window's round dots
// ("registration-round-85-40.csv").
QString proposedFileName(const RegistrationRecord& record, const QString& extension);

// The path with ".extension" added when its file name has no extension.
QString withExtension(const QString& path, const QString& extension);

} // namespace ui
