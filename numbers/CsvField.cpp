/*
 * Writes one CSV field, quoting it only when it holds the separator, a double quote or a line
 * break.
 */
#include "numbers/CsvField.h"

namespace platform {

bool csvFieldNeedsQuotes(QStringView text, QChar separator)
{
    for (QChar c : text) {
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

QString quotedCsvField(QStringView text)
{
    QString quoted;
    // Room for the two enclosing quotes; each doubled quote grows it further.
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    for (QChar c : text) {
        // Each quote is doubled: a"b becomes "a""b".
        if (c == QLatin1Char('"'))
            quoted += QLatin1Char('"');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

void appendCsvField(QString& record, QStringView text, QChar separator)
{
    if (csvFieldNeedsQuotes(text, separator))
        record += quotedCsvField(text);
    else
        record += text;
}

} // namespace platform
