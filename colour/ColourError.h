#pragma once

#include <QString>
#include <QStringList>

#include <exception>

namespace colour {

// A failure of the colour layer, as a kind and its data; the program's edge
// (tessellon-calc, later the windows) words the message.
class ColourError : public std::exception {
public:
    enum class Kind {
        // Reading a characterisation data set (file = the data set).
        Unreadable,    // not a CGATS/IT8 data set at all; detail = what the reader said
        MissingField,  // detail = the field or fields missing
        NotANumber,    // detail = the field; row = the data row (1-based)
        OutOfRange,    // a tone value outside 0..100 or a Lab L outside 0..100; detail, row
        NegativeXyz,   // detail = the field; row
        ImpossibleLab, // Lab that no real colour has (negative or infinite XYZ); row
        NoPaperWhite,  // no patch with all four tone values at 0
        MissingSolids, // detail = the ink combinations that lack a solid patch
        // Finding a print condition by name (file = the name asked for).
        UnknownCondition, // names = the conditions found
        NoConditions,     // folder = where they were looked for
        // Little CMS 2 cannot be opened (file = the library, detail = the loader's reason).
        LibraryMissing,
    };

    ColourError(Kind kind, QString file, QString detail = {}, int row = 0);

    Kind kind() const { return m_kind; }
    const QString& file() const { return m_file; }
    const QString& detail() const { return m_detail; }
    int row() const { return m_row; }
    QStringList names;
    QString folder;

    const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_file;
    QString m_detail;
    int m_row = 0;
    QByteArray m_what;
};

} // namespace colour
