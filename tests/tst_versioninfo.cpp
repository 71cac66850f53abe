#include "platform/VersionBlockLayout.h"
#include "platform/VersionInfo.h"
#include "support/ElfFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>

#include <cstring>
#include <functional>
#include <optional>

using platform::DWORD;
using platform::UINT;
using platform::VS_FIXEDFILEINFO;

namespace {

// What the bad-file cases are made from: this test's own executable, which
// carries the version block, and the block itself.
struct Originals {
    QByteArray executable;
    QByteArray block;
};

using FileMaker = std::function<QByteArray(const Originals&)>;

// A file's version information, fetched the way the About window fetches it.
std::optional<QByteArray> versionInfoOf(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    DWORD handle = 0xDEAD;
    const DWORD size = platform::GetFileVersionInfoSizeA(name.constData(), &handle);
    if (size == 0)
        return std::nullopt;
    if (handle != 0)
        qWarning("GetFileVersionInfoSizeA left the handle at %u", handle);
    QByteArray info(static_cast<qsizetype>(size), '\xCC');
    if (!platform::GetFileVersionInfoA(name.constData(), handle, size, info.data()))
        return std::nullopt;
    return info;
}

unsigned wordAt(const QByteArray& bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8;
}

QString utf16At(const QByteArray& bytes, qsizetype offset, qsizetype units)
{
    QString text;
    for (qsizetype i = 0; i < units; ++i)
        text.append(QChar(static_cast<char16_t>(wordAt(bytes, offset + 2 * i))));
    return text;
}

template <typename T>
QByteArray patched(QByteArray bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

template <typename Change>
FileMaker fixture(Change change)
{
    return [change](const Originals& originals) {
        ElfFixture elf(originals.block);
        change(elf);
        return elf.bytes();
    };
}

} // namespace

Q_DECLARE_METATYPE(FileMaker)

class TestVersionInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void executablePath();
    void fixedFileInfo();
    void blockLayout_data();
    void blockLayout();
    void stringValues_data();
    void stringValues();
    void translation();
    void textsComeAsUtf8();
    void missingValues_data();
    void missingValues();
    void copiesAreReadLikeTheOriginal();
    void unreadableFiles_data();
    void unreadableFiles();
    void unreadablePaths_data();
    void unreadablePaths();
    void bufferTooSmall();
    void malformedBlocks_data();
    void malformedBlocks();

private:
    QString writeTemporary(const QByteArray& contents);

    QTemporaryDir m_dir;
    Originals m_originals;
    QByteArray m_info; // this executable's version information
};

void TestVersionInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile self(platform::executableFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    m_originals.executable = self.readAll();
    const std::optional<QByteArray> info = versionInfoOf(self.fileName());
    QVERIFY(info);
    m_info = *info;
    m_originals.block = m_info.left(wordAt(m_info, 0));
}

QString TestVersionInfo::writeTemporary(const QByteArray& contents)
{
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("file%1").arg(++count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestVersionInfo::executablePath()
{
    QCOMPARE(platform::executableFilePath(), QCoreApplication::applicationFilePath());
    QVERIFY(QFileInfo(platform::executableFilePath()).isAbsolute());
}

void TestVersionInfo::fixedFileInfo()
{
    void* value = nullptr;
    UINT length = 0;
    QVERIFY(platform::VerQueryValueA(m_info.constData(), "\\", &value, &length));
    QCOMPARE(length, UINT{sizeof(VS_FIXEDFILEINFO)});
    QCOMPARE(value, static_cast<void*>(m_info.data() + 40)); // right after the root's key and padding
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);

    QCOMPARE(fixed->dwSignature, DWORD{0xFEEF04BD});
    QCOMPARE(fixed->dwStrucVersion, DWORD{0x00010000});
    const QList<DWORD> fileVersion{fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
                                   fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF};
    QCOMPARE(fileVersion, QList<DWORD>({1, 2, 0, 0}));
    QCOMPARE(fixed->dwProductVersionMS, DWORD{0x00010002});
    QCOMPARE(fixed->dwProductVersionLS, DWORD{0});
    QCOMPARE(fixed->dwFileFlags, DWORD{0});
    QCOMPARE(fixed->dwFileOS, DWORD{0x4});   // 32-bit Windows
    QCOMPARE(fixed->dwFileType, DWORD{0x1}); // application
    QCOMPARE(fixed->dwFileSubtype, DWORD{0});
    QCOMPARE(fixed->dwFileDateMS, DWORD{0});
    QCOMPARE(fixed->dwFileDateLS, DWORD{0});
}

// Every node of the block where the standard layout puts it, worked out by hand:
// header words, key, 32-bit padding, value, children on 32-bit boundaries, and
// lengths that leave out the padding after a node's last child.
void TestVersionInfo::blockLayout_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<unsigned>("length");
    QTest::addColumn<unsigned>("valueLength");
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // the value of a string node

    QTest::newRow("root") << 0 << 628u << 52u << 0u << "VS_VERSION_INFO"
                          << "";
    QTest::newRow("StringFileInfo") << 92 << 466u << 0u << 1u << "StringFileInfo"
                                    << "";
    QTest::newRow("string table") << 128 << 430u << 0u << 1u << "040904E4"
                                  << "";
    QTest::newRow("CompanyName") << 152 << 34u << 1u << 1u << "CompanyName"
                                 << "";
    QTest::newRow("FileDescription") << 188 << 42u << 1u << 1u << "FileDescription"
                                     << "";
    QTest::newRow("FileVersion") << 232 << 48u << 8u << 1u << "FileVersion"
                                 << "1.2.0.0";
    QTest::newRow("InternalName") << 280 << 34u << 1u << 1u << "InternalName"
                                  << "";
    QTest::newRow("LegalCopyright") << 316 << 38u << 1u << 1u << "LegalCopyright"
                                    << "";
    QTest::newRow("LegalTrademarks") << 356 << 42u << 1u << 1u << "LegalTrademarks"
                                     << "";
    QTest::newRow("OriginalFilename") << 400 << 42u << 1u << 1u << "OriginalFilename"
                                      << "";
    QTest::newRow("ProductName") << 444 << 34u << 1u << 1u << "ProductName"
                                 << "";
    QTest::newRow("ProductVersion") << 480 << 52u << 8u << 1u << "ProductVersion"
                                    << "1.0.0.0";
    QTest::newRow("Comments") << 532 << 26u << 1u << 1u << "Comments"
                              << "";
    QTest::newRow("VarFileInfo") << 560 << 68u << 0u << 1u << "VarFileInfo"
                                 << "";
    QTest::newRow("Translation") << 592 << 36u << 4u << 0u << "Translation"
                                 << "";
}

void TestVersionInfo::blockLayout()
{
    QFETCH(int, offset);
    QFETCH(unsigned, length);
    QFETCH(unsigned, valueLength);
    QFETCH(unsigned, type);
    QFETCH(QString, key);
    QFETCH(QString, text);

    const QByteArray& block = m_originals.block;
    QCOMPARE(wordAt(block, offset), length);
    QCOMPARE(wordAt(block, offset + 2), valueLength);
    QCOMPARE(wordAt(block, offset + 4), type);
    QCOMPARE(utf16At(block, offset + 6, key.size() + 1), key + QChar(0));
    const int keyEnd = offset + 6 + 2 * (key.size() + 1);
    const int valueAt = (keyEnd + 3) / 4 * 4;
    QCOMPARE(block.mid(keyEnd, valueAt - keyEnd), QByteArray(valueAt - keyEnd, '\0'));
    if (type == 1 && valueLength > 0)
        QCOMPARE(utf16At(block, valueAt, valueLength), text + QChar(0));
}

void TestVersionInfo::stringValues_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("FileVersion") << QByteArray("\\StringFileInfo\\040904E4\\FileVersion")
                                 << QByteArray("1.2.0.0");
    QTest::newRow("ProductVersion") << QByteArray("\\StringFileInfo\\040904E4\\ProductVersion")
                                    << QByteArray("1.0.0.0");
    QTest::newRow("CompanyName") << QByteArray("\\StringFileInfo\\040904E4\\CompanyName") << QByteArray();
    QTest::newRow("Comments") << QByteArray("\\StringFileInfo\\040904E4\\Comments") << QByteArray();
    QTest::newRow("keys in any case")
        << QByteArray("\\stringfileinfo\\040904e4\\FILEVERSION") << QByteArray("1.2.0.0");
}

void TestVersionInfo::stringValues()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, text);

    void* value = nullptr;
    UINT length = 0;
    QVERIFY(platform::VerQueryValueA(m_info.constData(), path.constData(), &value, &length));
    QCOMPARE(QByteArray(static_cast<const char*>(value)), text);
    QCOMPARE(length, UINT(text.size() + 1));
}

void TestVersionInfo::translation()
{
    void* value = nullptr;
    UINT length = 0;
    QVERIFY(platform::VerQueryValueA(m_info.constData(), "\\VarFileInfo\\Translation", &value, &length));
    QCOMPARE(length, 4u);
    const QByteArray words(static_cast<const char*>(value), 4);
    QCOMPARE(wordAt(words, 0), 0x0409u);
    QCOMPARE(wordAt(words, 2), 0x04E4u);
}

// A text whose UTF-8 form is longer than its UTF-16 form comes back whole and
// leaves the texts around it as they are.
void TestVersionInfo::textsComeAsUtf8()
{
    constexpr std::size_t fileVersionValue = 264; // seven units and the terminator
    QByteArray block = m_originals.block;
    for (std::size_t unit = 0; unit < 7; ++unit)
        block = patched(block, fileVersionValue + 2 * unit, u'\u20ac');
    const std::optional<QByteArray> info = versionInfoOf(writeTemporary(ElfFixture(block).bytes()));
    QVERIFY(info);

    const auto query = [&](const char* path) {
        void* value = nullptr;
        UINT length = 0;
        if (!platform::VerQueryValueA(info->constData(), path, &value, &length))
            return QByteArray("(missing)");
        return QByteArray(static_cast<const char*>(value), length);
    };
    QCOMPARE(query("\\StringFileInfo\\040904E4\\FileVersion"), QString(7, QChar(0x20AC)).toUtf8() + '\0');
    QCOMPARE(query("\\StringFileInfo\\040904E4\\FileDescription"), QByteArray("", 1));
    QCOMPARE(query("\\StringFileInfo\\040904E4\\InternalName"), QByteArray("", 1));
}

void TestVersionInfo::missingValues_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("unknown string") << QByteArray("\\StringFileInfo\\040904E4\\SpecialBuild");
    QTest::newRow("other language") << QByteArray("\\StringFileInfo\\040704B0\\FileVersion");
    QTest::newRow("unknown block") << QByteArray("\\NoSuchInfo");
    QTest::newRow("below a string") << QByteArray("\\StringFileInfo\\040904E4\\FileVersion\\More");
    QTest::newRow("key prefix only") << QByteArray("\\StringFileInfo\\040904E4\\File");
}

void TestVersionInfo::missingValues()
{
    QFETCH(QByteArray, path);
    void* value = nullptr;
    UINT length = 0;
    QVERIFY(!platform::VerQueryValueA(m_info.constData(), path.constData(), &value, &length));
}

// The bad-file cases below change a copy; this shows a copy reads like the original.
void TestVersionInfo::copiesAreReadLikeTheOriginal()
{
    QCOMPARE(versionInfoOf(writeTemporary(m_originals.executable)), m_info);
    QCOMPARE(versionInfoOf(writeTemporary(ElfFixture(m_originals.block).bytes())), m_info);
}

void TestVersionInfo::unreadableFiles_data()
{
    QTest::addColumn<FileMaker>("make");

    const auto constant = [](const QByteArray& bytes) {
        return FileMaker([bytes](const Originals&) { return bytes; });
    };
    const auto cut = [](qsizetype length) {
        return FileMaker([length](const Originals& o) { return o.executable.left(length); });
    };
    const auto cutBy = [](qsizetype missing) {
        return FileMaker([missing](const Originals& o) { return o.executable.chopped(missing); });
    };
    const auto selfPatched = [](std::size_t offset, auto value) {
        return FileMaker([=](const Originals& o) { return patched(o.executable, offset, value); });
    };

    QTest::newRow("empty") << constant({});
    QTest::newRow("a script") << constant("#!/bin/sh\necho hello\n");
    QTest::newRow("ELF magic only") << constant(QByteArray(ELFMAG, SELFMAG));

    QTest::newRow("executable cut to 16 bytes") << cut(16);
    QTest::newRow("executable cut inside its header") << cut(63);
    QTest::newRow("executable cut after its header") << cut(64);
    QTest::newRow("executable cut to 4 KiB") << cut(4096);
    QTest::newRow("executable cut in half")
        << FileMaker([](const Originals& o) { return o.executable.left(o.executable.size() / 2); });
    QTest::newRow("executable missing its last byte") << cutBy(1);
    QTest::newRow("executable missing its last section header") << cutBy(sizeof(Elf64_Shdr));

    QTest::newRow("32-bit class") << selfPatched(EI_CLASS, quint8{ELFCLASS32});
    QTest::newRow("other byte order") << selfPatched(EI_DATA, quint8{ELFDATA2MSB});
    QTest::newRow("no section table") << selfPatched(offsetof(Elf64_Ehdr, e_shoff), quint64{0});
    QTest::newRow("section table offset past the end") << FileMaker([](const Originals& o) {
        return patched(o.executable, offsetof(Elf64_Ehdr, e_shoff), quint64(o.executable.size()));
    });
    QTest::newRow("section table offset wrapping around")
        << selfPatched(offsetof(Elf64_Ehdr, e_shoff), ~quint64{0} - 63);
    QTest::newRow("section table offset inside the header")
        << selfPatched(offsetof(Elf64_Ehdr, e_shoff), quint64{8});
    QTest::newRow("section count too large") << selfPatched(offsetof(Elf64_Ehdr, e_shnum), quint16{0xFFFE});
    QTest::newRow("wrong section header size") << selfPatched(offsetof(Elf64_Ehdr, e_shentsize), quint16{40});
    QTest::newRow("name table index out of range") << FileMaker([](const Originals& o) {
        Elf64_Ehdr header;
        std::memcpy(&header, o.executable.constData(), sizeof header);
        return patched(o.executable, offsetof(Elf64_Ehdr, e_shstrndx), header.e_shnum);
    });

    QTest::newRow("no version section")
        << FileMaker([](const Originals& o) { return ElfFixture(o.block, ".data").bytes(); });
    QTest::newRow("section name a prefix of the real one") << FileMaker([](const Originals& o) {
        return ElfFixture(o.block, QByteArray(TESSELLON_VERSION_SECTION).chopped(1)).bytes();
    });
    QTest::newRow("section without file data")
        << fixture([](ElfFixture& elf) { elf.sections[2].sh_type = SHT_NOBITS; });
    QTest::newRow("section past the end")
        << fixture([](ElfFixture& elf) { elf.sections[2].sh_offset = elf.tableAt; });
    QTest::newRow("section size wrapping around")
        << fixture([](ElfFixture& elf) { elf.sections[2].sh_size = ~quint64{0}; });
    QTest::newRow("section name outside the name table")
        << fixture([](ElfFixture& elf) { elf.sections[2].sh_name = 1000; });
    QTest::newRow("section name running off the name table")
        << fixture([](ElfFixture& elf) { --elf.sections[1].sh_size; });
    QTest::newRow("name table of the wrong type")
        << fixture([](ElfFixture& elf) { elf.sections[1].sh_type = SHT_PROGBITS; });
    QTest::newRow("section over 64 KiB") << FileMaker(
        [](const Originals& o) { return ElfFixture(o.block + QByteArray(64 * 1024, '\0')).bytes(); });

    QTest::newRow("block longer than its section")
        << FileMaker([](const Originals& o) { return ElfFixture(o.block.chopped(4)).bytes(); });
    QTest::newRow("block of zeros") << FileMaker(
        [](const Originals& o) { return ElfFixture(QByteArray(o.block.size(), '\0')).bytes(); });
    QTest::newRow("block with another root key")
        << FileMaker([](const Originals& o) { return ElfFixture(patched(o.block, 6, u'X')).bytes(); });
    QTest::newRow("block with a child past its parent") << FileMaker(
        [](const Originals& o) { return ElfFixture(patched(o.block, 92, quint16{0xFFFF})).bytes(); });
    QTest::newRow("block with a string value past its node") << FileMaker(
        [](const Originals& o) { return ElfFixture(patched(o.block, 232 + 2, quint16{100})).bytes(); });
}

void TestVersionInfo::unreadableFiles()
{
    QFETCH(FileMaker, make);
    const QByteArray name = QFile::encodeName(writeTemporary(make(m_originals)));
    DWORD handle = 0xDEAD;
    QCOMPARE(platform::GetFileVersionInfoSizeA(name.constData(), &handle), DWORD{0});
    QCOMPARE(handle, DWORD{0});
    QByteArray info(64 * 1024, '\0');
    QVERIFY(!platform::GetFileVersionInfoA(name.constData(), 0, DWORD(info.size()), info.data()));
}

void TestVersionInfo::unreadablePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("no such file"));
    QTest::newRow("directory") << m_dir.path();
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("executable without the section") << QStringLiteral("/bin/true");
}

void TestVersionInfo::unreadablePaths()
{
    QFETCH(QString, path);
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(platform::GetFileVersionInfoSizeA(name.constData(), nullptr), DWORD{0});
    QByteArray info(64 * 1024, '\0');
    QVERIFY(!platform::GetFileVersionInfoA(name.constData(), 0, DWORD(info.size()), info.data()));
}

void TestVersionInfo::bufferTooSmall()
{
    const QByteArray name = QFile::encodeName(platform::executableFilePath());
    const DWORD size = platform::GetFileVersionInfoSizeA(name.constData(), nullptr);
    QCOMPARE(size, DWORD(m_info.size()));
    QByteArray info(static_cast<qsizetype>(size), '\xCC');
    QVERIFY(!platform::GetFileVersionInfoA(name.constData(), 0, size - 1, info.data()));
    QVERIFY(!platform::GetFileVersionInfoA(name.constData(), 0, size, nullptr));
    QVERIFY(!platform::GetFileVersionInfoA(nullptr, 0, size, info.data()));
}

// Version information that went bad in memory: each row changes one 16-bit word.
void TestVersionInfo::malformedBlocks_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint16>("word");
    QTest::addColumn<QByteArray>("path");

    const QByteArray root("\\");
    const QByteArray fileVersion("\\StringFileInfo\\040904E4\\FileVersion");
    QTest::newRow("no root") << 0 << quint16{0} << root;
    QTest::newRow("root shorter than its header") << 0 << quint16{4} << root;
    QTest::newRow("root shorter than its key") << 0 << quint16{20} << fileVersion;
    QTest::newRow("another root key") << 6 << quint16{'X'} << root;
    QTest::newRow("fixed part cut short") << 2 << quint16{48} << root;
    QTest::newRow("fixed part past the root") << 2 << quint16{0xFFFF} << root;
    QTest::newRow("fixed part without its signature") << 40 << quint16{0} << root;
    QTest::newRow("unknown node type") << 92 + 4 << quint16{7} << fileVersion;
    QTest::newRow("child past its parent") << 92 << quint16{0xFFFF} << fileVersion;
    QTest::newRow("child shorter than a header") << 92 << quint16{2} << fileVersion;
    QTest::newRow("key running past its node")
        << 128 << quint16{22} << QByteArray("\\StringFileInfo\\040904E4");
    QTest::newRow("string value past its node") << 232 + 2 << quint16{100} << fileVersion;
    QTest::newRow("sibling shorter than a header") << 188 << quint16{4} << fileVersion;
}

void TestVersionInfo::malformedBlocks()
{
    QFETCH(int, offset);
    QFETCH(quint16, word);
    QFETCH(QByteArray, path);

    const QByteArray info = patched(m_info, static_cast<std::size_t>(offset), word);
    void* value = nullptr;
    UINT length = 0;
    QVERIFY(!platform::VerQueryValueA(info.constData(), path.constData(), &value, &length));
}

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
