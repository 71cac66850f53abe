#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// One field of a CSV record as every CSV file of the program writes it: as it
// is, unless it holds the separator, a quote or a line break; then it is put
// in quotes and its quotes are doubled.  Readers that follow RFC 4180 (and the
// program's own reader) then see exactly one field.
bool csvFieldNeedsQuotes(QStringView text, QChar separator);

// The field quoted, its quotes doubled, whether or not it needs it.
QString quotedCsvField(QStringView text);

// Appends the field to `record` by the rule above.
void appendCsvField(QString& record, QStringView text, QChar separator);

} // namespace platform
