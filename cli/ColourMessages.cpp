/*
 * Turns a `colour::ColourError` into one English sentence for the user. The template is chosen by
 * the error's kind and filled with the shown file name, the data row, the detail text or the names
 * the error carries. A kind the switch does not name falls back to the error's own `what()` text.
 */
#include "cli/ColourMessages.h"

#include "cli/Options.h"
#include "colour/ColourError.h"

namespace cli {

namespace {

// "a, b and c"
QString listed(QStringList names)
{
    // Zero names give an empty string and one name gives itself, because joining a single element
    // adds no separator.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    // Only the last two names are joined by "and": {a, b, c} gives "a, b" and "c", so "a, b and
    // c".
    return QStringLiteral("%1 and %2").arg(names.join(QLatin1String(", ")), last);
}

} // namespace

QString colourErrorMessage(const colour::ColourError& error)
{
    using Kind = colour::ColourError::Kind;
    const QString file = shownArgument(error.file());
    // This prefix is built once for the kinds tied to a data row, for example "in.txt, data row
    // 7". Kinds about the whole data set use the file alone.
    const QString at = QStringLiteral("%1, data row %2").arg(file).arg(error.row());
    switch (error.kind()) {
    case Kind::Unreadable:
        return error.detail().isEmpty()
                   ? QStringLiteral("%1: not a characterisation data set (CGATS/IT8 text)").arg(file)
                   : QStringLiteral("%1: not a characterisation data set (CGATS/IT8 text): %2")
                         .arg(file, shownArgument(error.detail()));
    case Kind::MissingField:
        return QStringLiteral("%1: the data set lacks the field %2").arg(file, error.detail());
    case Kind::NotANumber:
        return QStringLiteral("%1: %2 is not a number").arg(at, error.detail());
    case Kind::OutOfRange:
        return QStringLiteral("%1: %2 is outside 0 to 100").arg(at, error.detail());
    case Kind::NegativeXyz:
        return QStringLiteral("%1: %2 is negative").arg(at, error.detail());
    case Kind::ImpossibleLab:
        return QStringLiteral("%1: LAB_L, LAB_A and LAB_B describe no real colour (negative or infinite XYZ)")
            .arg(at);
    case Kind::NoPaperWhite:
        return QStringLiteral("%1: the data set has no paper white (a patch with C, M, Y and K at 0)")
            .arg(file);
    case Kind::MissingSolids:
        return QStringLiteral("%1: the data set has no solid patch (inks at 100 %, the others at 0) for %2")
            .arg(file, error.detail());
    case Kind::UnknownCondition:
        // For this kind, `file()` holds the condition name as typed rather than a path, and
        // `names` holds the conditions that are known.
        return QStringLiteral(
                   "unknown print condition '%1' (the conditions are %2; or give a data set's file)")
            .arg(file, listed(error.names));
    case Kind::NoConditions:
        return QStringLiteral("no print condition found in %1: install the package icc-profiles-free "
                              "(apt install icc-profiles-free) or give a data set's file to --condition")
            .arg(shownArgument(error.folder));
    case Kind::LibraryMissing:
        return QStringLiteral("the colour commands need Little CMS 2 (%1), which cannot be loaded: %2; "
                              "install the package liblcms2-2 (apt install liblcms2-2)")
            .arg(error.file(), error.detail());
    }
    // Reached only for a kind value that none of the cases above name.
    return QString::fromUtf8(error.what());
}

} // namespace cli
