// The version reader on arbitrary files: the input is written to a file as it
// is, and once more as the version section of a small, well-formed ELF file,
// so that the fuzzer reaches the block parser without having to build the ELF
// headers itself.  The reader must give a version or nothing, and never read
// outside what it loaded.  What it accepts must hold up: the version's text
// names its four numbers; a block laid out afresh for that version reads back
// as it; reading again gives the same; and a copy cut short anywhere gives
// the same version or none, never another.
#include "support/ElfFixture.h"
#include "version/VersionInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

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

std::optional<platform::FileVersion> readVersion(const QByteArray& file)
{
    {
        QFile out(scratchFile());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }
    return platform::readFileVersion(scratchFile());
}

void require(bool property)
{
    if (!property)
        std::abort();
}

// "1.2.0.0": the four numbers in order, in decimal, nothing else.
void checkText(const platform::FileVersion& version)
{
    const QStringList parts = version.toString().split(QLatin1Char('.'));
    require(parts.size() == 4);
    const std::uint16_t numbers[] = {version.major, version.minor, version.release, version.build};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        require(parts[i].toUInt(&ok) == numbers[i] && ok && parts[i] == QString::number(numbers[i]));
    }
}

// The block the build would embed for this version, laid out by the same code.
QByteArray freshBlock(const platform::FileVersion& version)
{
    const versionblock::Numbers numbers{version.major, version.minor, version.release, version.build};
    const QByteArray text = version.toString().toLatin1();
    const versionblock::Contents contents{numbers,          numbers, text.constData(),
                                          text.constData(), 0x0409,  0x04E4};
    versionblock::Writer counter(nullptr);
    versionblock::writeVersionInfo(counter, contents);
    std::vector<unsigned char> block(counter.size());
    versionblock::Writer writer(block.data());
    versionblock::writeVersionInfo(writer, contents);
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

// A copy cut at `length` bytes gives the same version or none.
void checkCut(const QByteArray& file, qsizetype length, const platform::FileVersion& version)
{
    const std::optional<platform::FileVersion> cut = readVersion(file.left(length));
    require(!cut || *cut == version);
}

void checkAccepted(const QByteArray& file, const platform::FileVersion& version, std::size_t cutSeed)
{
    checkText(version);
    const std::optional<platform::FileVersion> again = readVersion(file);
    require(again && *again == version);
    const std::optional<platform::FileVersion> fresh = readVersion(ElfFixture(freshBlock(version)).bytes());
    require(fresh && *fresh == version);
    if (!file.isEmpty())
        checkCut(file, static_cast<qsizetype>(cutSeed % static_cast<std::size_t>(file.size())), version);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Where to cut an accepted copy: taken from the input, so the fuzzer steers it.
    const std::size_t cutSeed = size > 0 ? std::size_t{data[0]} | std::size_t{data[size - 1]} << 8 : 0;
    if (const std::optional<platform::FileVersion> version = readVersion(bytes))
        checkAccepted(bytes, *version, cutSeed);
    const ElfFixture elf(bytes);
    const QByteArray wrapped = elf.bytes();
    if (const std::optional<platform::FileVersion> version = readVersion(wrapped)) {
        checkAccepted(wrapped, *version, cutSeed);
        // The section itself cut short, inside a file that is otherwise whole.
        const std::optional<platform::FileVersion> cut =
            readVersion(ElfFixture(bytes.left(static_cast<qsizetype>(cutSeed % (size + 1)))).bytes());
        require(!cut || *cut == *version);
    }
    return 0;
}
