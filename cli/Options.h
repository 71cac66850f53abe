#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

enum class OutputFormat { Text, Csv, Json };

// What the command line asks for.
struct Options {
    enum class Mode { Single, Batch, Help, Version };

    Mode mode = Mode::Single;
    QStringList values; // Single: density 1, dot gain 1, density 2, dot gain 2, as typed
    QString batchPath;  // Batch: a file, or "-" for standard input
    OutputFormat format = OutputFormat::Text; // Single: text, Batch: CSV, unless --format says
    bool userLocale = false;                  // --locale: the user's separators instead of "." and ","
    bool registration = false;
    double rulingLpi = 0;        // --ruling, or the registration analysis' default
    double sigmaMicrometres = 0; // --sigma, or the registration analysis' default
};

// Either the options or the one-line reason the command line is not usable.
struct ParsedOptions {
    std::optional<Options> options;
    QString error;
};

// Reads the arguments after the program name.  Options may come anywhere,
// as "--name value" or "--name=value"; "--" ends them, and an argument that
// looks like a negative number ("-5", "-.5") is a value, not an option.
ParsedOptions parseArguments(const QStringList& arguments, double defaultRulingLpi,
                             double defaultSigmaMicrometres);

// The --help text.
QString usageText(const QString& programName);

} // namespace cli
