#pragma once

#include <QByteArray>
#include <QString>

namespace cli {

// Command-line arguments are bytes, UTF-8 as a rule but not always: a file
// name may be in some older encoding.  Decoded here, a byte that is not part
// of a UTF-8 character becomes the unpaired surrogate U+DC80..U+DCFF, so that
// argumentBytes() gives the very same bytes back and such a file still opens.
// A U+FEFF is a character like any other.
QString argumentText(const char* bytes);

// Text back to bytes for the system (a file name, a message): UTF-8, with the
// bytes argumentText() kept as U+DC80..U+DCFF written as they were.
QByteArray argumentBytes(QStringView text);

} // namespace cli
