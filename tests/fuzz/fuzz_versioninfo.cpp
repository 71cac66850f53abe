// The version reader on arbitrary files: the input is written to a file as it
// is, and once more as the version section of a small, well-formed ELF file,
// so that the fuzzer reaches the block parser without having to build the ELF
// headers itself.  The reader must give a version or nothing, and never read
// outside what it loaded.
#include "version/VersionInfo.h"
#include "support/ElfFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

// One file per process, rewritten for every input and removed at the end.
const QString& scratchFile()
{
    static const QString path = [] {
        std::atexit([] { QFile::remove(scratchFile()); });
        return QDir::tempPath() + QStringLiteral("/tessellon-fuzz-version-%1").arg(getpid());
    }();
    return path;
}

void readVersion(const QByteArray& file)
{
    {
        QFile out(scratchFile());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }
    if (const std::optional<platform::FileVersion> version = platform::readFileVersion(scratchFile()))
        version->toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readVersion(bytes);
    readVersion(ElfFixture(bytes).bytes());
    return 0;
}
