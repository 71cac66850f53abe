#include "platform/FileSave.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace platform {

namespace {

// Pieces small enough that a disk filling up shows as one short write among
// many rather than as the whole file at once.
constexpr qint64 PieceBytes = 64 * 1024;

qint64 writePiece(QIODevice& file, const char* data, qint64 size)
{
    if (FileWriter* writer = Installed<FileWriter>::find())
        return writer->write(file, data, size);
    return file.write(data, size);
}

// The device's own reason when it has one; a short count without one (a disk
// that filled up) is said as such.
QString failureReason(const QSaveFile& file, qint64 written, qint64 total)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    return QCoreApplication::translate("platform", "only %1 of %2 bytes could be written (is the disk full?)")
        .arg(written)
        .arg(total);
}

} // namespace

std::optional<QString> saveFileContents(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const qint64 total = contents.size();
    qint64 written = 0;
    while (written < total) {
        const qint64 wanted = std::min(PieceBytes, total - written);
        const qint64 count = writePiece(file, contents.constData() + written, wanted);
        if (count != wanted) {
            if (count > 0)
                written += count;
            const QString reason = failureReason(file, written, total);
            file.cancelWriting(); // the temporary file goes, the target stays
            return reason;
        }
        written += count;
    }
    // commit() flushes what the device still buffers: a full disk may show only here.
    if (!file.commit())
        return file.errorString().isEmpty() ? failureReason(file, written, total) : file.errorString();
    return std::nullopt;
}

} // namespace platform
