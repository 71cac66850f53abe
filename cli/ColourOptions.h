#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cli {

struct Options;

// What the command line asks of the colour model.
struct ColourOptions {
    bool listConditions = false;    // --conditions
    QString condition;              // --condition NAME|FILE
    bool cmyk = false;              // --cmyk: the four values are C M Y K
    bool effective = false;         // --effective: they are printed coverages, not tone values
    std::optional<double> tacLimit; // --tac-limit PERCENT
    QStringList inks;               // --inks INK1 INK2: the pair's inks for --registration
    QString predictPath;            // --predict FILE, or "-" for standard input

    bool asked() const
    {
        return listConditions || !condition.isEmpty() || cmyk || effective || tacLimit
               || !predictPath.isEmpty() || !inks.isEmpty();
    }
};

// Whether the name is one of the inks --inks takes: cyan, magenta, yellow,
// black, in any case.
bool isInkName(const QString& name);

// Reads the value of a colour option (by its name, "--tac-limit") into
// `colour`: empty, or the reason the value is not usable.
QString readColourOption(const char* name, const QString& value, ColourOptions& colour);

// Checks that the colour options make one request together with the rest of
// the command line, and sets the output's default form: empty, or the reason
// they do not.
QString finishColourOptions(Options& options, bool batch, bool formatGiven);

} // namespace cli
