#pragma once

#include "platform/Installed.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace platform {

// Writes `contents` to the file at `path` completely or not at all: into a
// temporary file beside it, every write checked for its full count, renamed
// over the target only after the last one succeeded.  On any failure an
// existing file stays byte for byte as it was and the system's reason comes
// back; nothing comes back on success.
std::optional<QString> saveFileContents(const QString& path, const QByteArray& contents);

// How the bytes reach the temporary file.  Without one installed they go
// straight to it; a test installs one that fails part way, as a full disk does.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Writes up to `size` bytes to `file` and returns how many it wrote, or -1.
    virtual qint64 write(QIODevice& file, const char* data, qint64 size) = 0;
};

using ScopedFileWriter = Installed<FileWriter>::Scope;

} // namespace platform
