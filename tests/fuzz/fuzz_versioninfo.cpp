// The version reader on arbitrary files: the input is written to a file as it
// is, and once more as the version section of a small, well-formed ELF file,
// so that the fuzzer reaches the block parser without having to build the ELF
// headers itself.  Every value the reader finds must lie inside the buffer it
// filled (AddressSanitizer checks the copies below).
#include "platform/VersionInfo.h"
#include "support/ElfFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using platform::DWORD;
using platform::UINT;

const char* const queries[] = {
    "\\",
    "\\StringFileInfo",
    "\\StringFileInfo\\040904E4",
    "\\StringFileInfo\\040904E4\\FileVersion",
    "\\StringFileInfo\\040904E4\\ProductVersion",
    "\\StringFileInfo\\040904e4\\fileversion",
    "\\VarFileInfo\\Translation",
    "\\VarFileInfo\\Translation\\",
    "\\\\\\",
    "",
};

// One file per process, rewritten for every input and removed at the end.
const QByteArray& scratchFile()
{
    static const QByteArray path = [] {
        std::atexit([] { unlink(scratchFile().constData()); });
        return QFile::encodeName(QDir::tempPath()
                                 + QStringLiteral("/tessellon-fuzz-version-%1").arg(getpid()));
    }();
    return path;
}

void readVersion(const QByteArray& file)
{
    const QByteArray& path = scratchFile();
    {
        QFile out(QFile::decodeName(path));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }
    DWORD handle = 1;
    const DWORD size = platform::GetFileVersionInfoSizeA(path.constData(), &handle);
    if (handle != 0)
        std::abort();
    if (size == 0)
        return;
    std::vector<char> info(size);
    if (!platform::GetFileVersionInfoA(path.constData(), 0, size, info.data()))
        std::abort(); // the file has not changed since its size was taken
    for (const char* query : queries) {
        void* value = nullptr;
        UINT length = 0;
        if (platform::VerQueryValueA(info.data(), query, &value, &length) && length > 0) {
            std::vector<char> copy(length);
            std::memcpy(copy.data(), value, length); // inside the buffer, or ASan says so
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readVersion(bytes);
    readVersion(ElfFixture(bytes).bytes());
    return 0;
}
