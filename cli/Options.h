#pragma once

#include "cli/ColourOptions.h"
#include "model/AnalysisSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cli {

enum class OutputFormat { Text, Csv, Json };

// What the command line asks for.
struct Options {
    enum class Mode { Single, Batch, Help, Version };

    Mode mode = Mode::Single;
    // Single: density 1, dot gain 1, density 2, dot gain 2, as typed; with
    // --tints the two printed tints.
    QStringList values;
    QString batchPath;                        // Batch: a file, or "-" for standard input
    OutputFormat format = OutputFormat::Text; // Single: text, Batch: CSV, unless --format says
    bool userLocale = false;                  // --locale: the user's separators instead of "." and ","
    bool registration = false;
    bool tints = false; // --tints: two printed tints analysed directly, not plates
    // For --registration and --tints: the defaults given to parseArguments
    // with what --ruling, --sigma and --shape set, each checked by
    // model::validate as it is read.
    model::AnalysisSettings analysis;
    ColourOptions colour; // --conditions, --condition and what goes with it
};

// One option of the command line.  The table of them is what parsing accepts,
// what --help lists and what the manual page's OPTIONS section must list.
struct OptionEntry {
    enum class Id {
        Batch,
        Format,
        Locale,
        Registration,
        Tints,
        Shape,
        Ruling,
        Sigma,
        Help,
        Version,
        EndOfOptions,
        Conditions,
        Condition,
        Cmyk,
        Effective,
        TacLimit,
        Predict,
        Inks,
    };

    Id id;
    const char* name;           // "--ruling"
    const char* alias;          // "-h", or nullptr
    const char* valueName;      // "LPI" in --help, or nullptr for an option without a value
    const char* help;           // the --help text; "%1" stands for defaultValue
    const double* defaultValue; // or nullptr
};

const std::vector<OptionEntry>& optionTable();

// Either the options or the one-line reason the command line is not usable.
struct ParsedOptions {
    std::optional<Options> options;
    QString error;
};

// Reads the arguments after the program name.  Options may come anywhere, as
// "--name value" or "--name=value"; "--" ends them, and an argument that looks
// like a negative number ("-5", "-.5") is a value, not an option.  A separate
// value is never an option itself ("--batch --locale" lacks the file name).
// Exactly four values are expected, two with --tints; when one fewer is left
// after --ruling, --sigma or --shape took the next argument, the error names
// that option, because its own value is the likely one missing ("--ruling 40
// 10 60 10").  `defaults` are the analysis settings the options change; they
// must pass model::validate.
ParsedOptions parseArguments(const QStringList& arguments, const model::AnalysisSettings& defaults);

// An argument as an error message quotes it: control characters and line
// separators written as "\n", "\t", "\xHH" or "\uHHHH", so that the message
// stays one line.
QString shownArgument(const QString& argument);

// The message for a dot shape name that is none of the shapes: it quotes the
// name and lists the valid ones.
QString unknownShapeMessage(const QString& name);

// The --help text, its option list from optionTable().
QString usageText(const QString& programName);

} // namespace cli
