#pragma once

#include "cli/Options.h"
#include "colour/ColourTypes.h"
#include "colour/PairShift.h"
#include "colour/Swatch.h"
#include "numbers/Separators.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cli {

class OutputSink;

// One installed print condition for --conditions.
struct ConditionEntry {
    QString name;
    QString file;
    QString descriptor;
    int patches = 0;
    QString error; // why the data set cannot be used, or empty
};

void writeConditions(OutputSink& sink, OutputFormat format, const std::vector<ConditionEntry>& entries);

// The answer to --cmyk: the swatch, or the row's error.
struct SwatchOutput {
    QString condition;
    QStringList inputs;
    std::optional<colour::Swatch> swatch;
    QString note;
    QString error;
};

void writeSwatch(OutputSink& sink, OutputFormat format, platform::Separators separators,
                 const SwatchOutput& output);

// One row of --predict, in input order: the colour predicted and, where the
// input measured one, the difference from it.
struct PredictedRow {
    qint64 line = 0;
    QStringList inputs;
    std::optional<colour::InkValues> tones; // none when the row failed
    std::optional<colour::Lab> lab;
    std::optional<colour::Lab> measured;
    std::optional<double> de00;
    QString error;
};

// CSV columns c,m,y,k,L,a,b (de00 when the input measured colours) and error;
// JSON an array of objects with the line; text a line per row and, with
// measured colours, a summary: mean, 95th percentile and maximum ΔE00 over
// all patches and over the three- and four-ink patches.
void writePredictions(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PredictedRow>& rows);

// The colour of the registration analysis's pair (--inks): the two inks,
// the tints they print (percent), and how the colour moves, or the row's
// error; in a batch the input line and its fields.
struct PairColourOutput {
    qint64 line = 0;
    QStringList inputs;
    QString condition;
    QStringList inks;
    double tint1 = 0;
    double tint2 = 0;
    std::optional<colour::PairShift> shift;
    QString error;
};

// Text: the figures with their labels (a batch's rows each under its input
// line); CSV: a header and one record per row; JSON: one object, or for a
// batch an array of objects with the input line first.
void writePairColours(OutputSink& sink, OutputFormat format, platform::Separators separators,
                      const std::vector<PairColourOutput>& rows, bool batch);

} // namespace cli
