/*
 * Tests reading a file's version from a version block stored in an ELF section. initTestCase loads
 * this executable and cuts the block out of its section. Each data table then turns these
 * originals into file contents through FileMaker functions: either the executable patched in
 * place, or a small ElfFixture file wrapping a changed block. The test slots write those contents
 * to temporary files for platform::readFileVersion. Separate slots check the stored fixed part and
 * the node layout of a block built at compile time for version 3.4.5.6.
 */
#include "support/ElfFixture.h"
#include "version/ElfSection.h"
#include "version/VersionBlockLayout.h"
#include "version/VersionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

// What the bad-file cases are made from: this test's own executable, which
// carries the version block, and the block itself.
struct Originals {
    // The whole executable as read from disk, the base for patched and cut copies.
    QByteArray executable;
    // Only the bytes that the root's length word covers.
    QByteArray block;
};

using FileMaker = std::function<QByteArray(const Originals&)>;

// Where the block's fixed part starts: after the root's header, its key
// "VS_VERSION_INFO" and the padding to a 32-bit boundary.
constexpr std::size_t fixedPartAt = 40;

// Reads a little-endian 16-bit word; bytes 0x34 0x12 give 0x1234. The offset plus one must lie
// inside the bytes.
unsigned wordAt(const QByteArray& bytes, qsizetype offset)
{
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8;
}

// Two little-endian words, the low one first: bytes BD 04 EF FE give 0xFEEF04BD.
quint32 dwordAt(const QByteArray& bytes, qsizetype offset)
{
    return wordAt(bytes, offset) | quint32{wordAt(bytes, offset + 2)} << 16;
}

// Reads a fixed number of little-endian UTF-16 units without stopping at a zero unit, so a
// terminator comes back as QChar(0).
QString utf16At(const QByteArray& bytes, qsizetype offset, qsizetype units)
{
    QString text;
    for (qsizetype i = 0; i < units; ++i)
        text.append(QChar(static_cast<char16_t>(wordAt(bytes, offset + 2 * i))));
    return text;
}

// Copies value's bytes, in host byte order, over a copy of the array; the offset plus sizeof value
// must fit inside it.
template <typename T>
QByteArray patched(QByteArray bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Wraps the unchanged block and lets change edit the fixture's fields before it is serialised, for
// cases where the ELF wrapping rather than the block is damaged.
template <typename Change>
FileMaker fixture(Change change)
{
    return [change](const Originals& originals) {
        ElfFixture elf(originals.block);
        change(elf);
        return elf.bytes();
    };
}

// A small ELF file holding this executable's block as `change` makes it.
template <typename Change>
FileMaker blockChanged(Change change)
{
    return [change](const Originals& originals) { return ElfFixture(change(originals.block)).bytes(); };
}

// Overwrites one 16-bit word of the block, such as the root's length, value length or type at
// offset 0, 2 or 4.
FileMaker blockPatched(std::size_t offset, quint16 word)
{
    return blockChanged([=](const QByteArray& block) { return patched(block, offset, word); });
}

} // namespace

// Registered so that QTest data columns can carry FileMaker values.
Q_DECLARE_METATYPE(FileMaker)

class TestVersionInfo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void executablePath();
    void ownVersion();
    void fixedPart();
    void blockLayout_data();
    void blockLayout();
    void readsTheStoredVersion_data();
    void readsTheStoredVersion();
    void unreadableFiles_data();
    void unreadableFiles();
    void unreadablePaths_data();
    void unreadablePaths();

private:
    // Writes the contents to a new file in m_dir and returns its path.
    QString writeTemporary(const QByteArray& contents);

    // Holds every file that writeTemporary creates.
    QTemporaryDir m_dir;
    Originals m_originals;
};

void TestVersionInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile self(platform::executableFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    m_originals.executable = self.readAll();
    const std::optional<QByteArray> section =
        platform::readElfSection(self.fileName(), TESSELLON_VERSION_SECTION, 64 * 1024);
    QVERIFY(section);
    // The root's first word is the whole block's length, so whatever the section holds after the
    // block is dropped.
    m_originals.block = section->left(wordAt(*section, 0));
}

QString TestVersionInfo::writeTemporary(const QByteArray& contents)
{
    // The static counter gives each call its own name (file1, file2 and so on), so no case reads
    // another case's file.
    static int count = 0;
    const QString path = m_dir.filePath(QStringLiteral("file%1").arg(++count));
    QFile file(path);
    // A failed or short write stops the whole run rather than letting a case read a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestVersionInfo::executablePath()
{
    QCOMPARE(platform::executableFilePath(), QCoreApplication::applicationFilePath());
    QVERIFY(QFileInfo(platform::executableFilePath()).isAbsolute());
}

// The project version, from the block CMake compiled into this test.
void TestVersionInfo::ownVersion()
{
    const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
    QVERIFY(version);
    QCOMPARE(version->toString(), QStringLiteral(TESSELLON_VERSION));
    QVERIFY(*version
            == (platform::FileVersion{TESSELLON_VERSION_MAJOR, TESSELLON_VERSION_MINOR,
                                      TESSELLON_VERSION_PATCH, TESSELLON_VERSION_TWEAK}));
    // The string table's file version says the same in UTF-16.
    const QString text = QStringLiteral(TESSELLON_VERSION);
    // The two extra bytes take in the UTF-16 zero terminator, so the stored string must end where
    // the version text ends.
    QVERIFY(m_originals.block.contains(
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2 + 2)));
}

// The fixed part as stored: 13 double words right after the root's key.
void TestVersionInfo::fixedPart()
{
    const QByteArray& block = m_originals.block;
    // The index counts double words from the start of the fixed part, so field(2) is read at 40 +
    // 8 = 48.
    const auto field = [&](int index) { return dwordAt(block, fixedPartAt + 4 * index); };
    QCOMPARE(field(0), quint32{0xFEEF04BD}); // signature
    QCOMPARE(field(1), quint32{0x00010000}); // structure version
    // The version as two double words, the most significant part first.
    const quint32 high = quint32{TESSELLON_VERSION_MAJOR} << 16 | TESSELLON_VERSION_MINOR;
    const quint32 low = quint32{TESSELLON_VERSION_PATCH} << 16 | TESSELLON_VERSION_TWEAK;
    QCOMPARE(field(2), high); // file version
    QCOMPARE(field(3), low);
    QCOMPARE(field(4), high); // product version, the same
    QCOMPARE(field(5), low);
    QCOMPARE(field(6), quint32{0x3F}); // every flag defined
    QCOMPARE(field(7), quint32{0});    // none set
    QCOMPARE(field(8), quint32{0x4});  // 32-bit Windows
    QCOMPARE(field(9), quint32{0x1});  // application
    for (int index = 10; index < 13; ++index)
        QCOMPARE(field(index), quint32{0}); // subtype, date
}

// Every node of a block where the standard layout puts it, worked out by hand
// for the file version 3.4.5.6: header words, key, 32-bit padding, value,
// children on 32-bit boundaries, and lengths that leave out the padding after
// a node's last child.  The block is laid out here by the same code as the one
// CMake compiles into each executable, whose fixed part fixedPart() checks, so
// the offsets do not move when the project's version text changes its length.
// The program reads only the fixed part, but carries the whole block.
void TestVersionInfo::blockLayout_data()
{
    // Each row describes one node: the offset of its first header word, its three header words and
    // its key. The text column is checked only for string nodes that have a value.
    QTest::addColumn<int>("offset");
    QTest::addColumn<unsigned>("length");
    QTest::addColumn<unsigned>("valueLength");
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // the value of a string node

    // The 6 header bytes plus the 16-unit key end at 38, padding brings that to 40, and the
    // 52-byte fixed part ends at 92, where StringFileInfo starts. The root's length of 628 ends
    // exactly where Translation ends, at 592 + 36.
    QTest::newRow("root") << 0 << 628u << 52u << 0u << "VS_VERSION_INFO"
                          << "";
    // Its length ends at 92 + 466 = 558, so the two padding bytes before VarFileInfo at 560 belong
    // to no node's length.
    QTest::newRow("StringFileInfo") << 92 << 466u << 0u << 1u << "StringFileInfo"
                                    << "";
    QTest::newRow("string table") << 128 << 430u << 0u << 1u << "040904E4"
                                  << "";
    // The header ends at 158 and the 12-unit key at 182, which is padded to 184. The empty value's
    // single zero unit then ends at 186 = 152 + 34, and the next node starts on the boundary at
    // 188.
    QTest::newRow("CompanyName") << 152 << 34u << 1u << 1u << "CompanyName"
                                 << "";
    QTest::newRow("FileDescription") << 188 << 42u << 1u << 1u << "FileDescription"
                                     << "";
    QTest::newRow("FileVersion") << 232 << 48u << 8u << 1u << "FileVersion"
                                 << "3.4.5.6";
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
    // Type 0 marks a binary value, whose 4 counts bytes: 592 + 6 + 24 = 622, padded to 624, plus 4
    // gives 628.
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

    // The language 0x0409 and the code page 0x04E4, side by side, make the string table's key
    // "040904E4".
    static constexpr versionblock::Contents example{
        {3, 4, 5, 6}, {3, 4, 5, 6}, "3.4.5.6", "1.0.0.0", 0x0409, 0x04E4,
    };
    // blockSize is evaluated first so that makeBlock gets the array length as a template argument,
    // which makes the whole block a constant expression.
    static constexpr auto exampleBlock = versionblock::makeBlock<versionblock::blockSize(example)>(example);
    const QByteArray block(reinterpret_cast<const char*>(exampleBlock.data()),
                           qsizetype(exampleBlock.size()));
    QCOMPARE(wordAt(block, offset), length);
    QCOMPARE(wordAt(block, offset + 2), valueLength);
    QCOMPARE(wordAt(block, offset + 4), type);
    // The key is compared together with its zero terminator, so a key written one unit short
    // fails.
    QCOMPARE(utf16At(block, offset + 6, key.size() + 1), key + QChar(0));
    const int keyEnd = offset + 6 + 2 * (key.size() + 1);
    // Rounds up to a multiple of 4; for CompanyName, keyEnd 182 gives valueAt 184.
    const int valueAt = (keyEnd + 3) / 4 * 4;
    // The padding between key and value must consist of zero bytes.
    QCOMPARE(block.mid(keyEnd, valueAt - keyEnd), QByteArray(valueAt - keyEnd, '\0'));
    // Only text values with content are compared; binary values are covered by their header words
    // alone.
    if (type == 1 && valueLength > 0)
        QCOMPARE(utf16At(block, valueAt, valueLength), text + QChar(0));
}

void TestVersionInfo::readsTheStoredVersion_data()
{
    QTest::addColumn<FileMaker>("make");
    QTest::addColumn<QString>("version");

    // Replaces fields 2 and 3 of the fixed part, the file version's two double words.
    const auto withNumbers = [](quint32 high, quint32 low) {
        return blockChanged([=](const QByteArray& block) {
            return patched(patched(block, fixedPartAt + 8, high), fixedPartAt + 12, low);
        });
    };

    QTest::newRow("copy of this executable")
        << FileMaker([](const Originals& o) { return o.executable; }) << TESSELLON_VERSION;
    QTest::newRow("block alone in a small file")
        << blockChanged([](const QByteArray& block) { return block; }) << TESSELLON_VERSION;
    // 0x00070008 splits into 7 and 8, and 0x0009000A into 9 and 10.
    QTest::newRow("other numbers") << withNumbers(0x00070008, 0x0009000A) << "7.8.9.10";
    // Each 16-bit part at 0xFFFF must print as 65535, without a sign.
    QTest::newRow("largest numbers") << withNumbers(0xFFFFFFFF, 0xFFFFFFFF) << "65535.65535.65535.65535";
    // The children are carried, not read: damage there hides nothing.
    QTest::newRow("damaged string table") << blockPatched(92, 0xFFFF) << TESSELLON_VERSION;
    // Cuts the block at 92, right after the fixed part, and sets the root's length to match, so a
    // block with no StringFileInfo or VarFileInfo still reads.
    QTest::newRow("root without children")
        << blockChanged([](const QByteArray& block) { return patched(block.left(92), 0, quint16{92}); })
        << TESSELLON_VERSION;
}

void TestVersionInfo::readsTheStoredVersion()
{
    QFETCH(FileMaker, make);
    QFETCH(QString, version);
    const std::optional<platform::FileVersion> read =
        platform::readFileVersion(writeTemporary(make(m_originals)));
    QVERIFY(read);
    QCOMPARE(read->toString(), version);
}

void TestVersionInfo::unreadableFiles_data()
{
    QTest::addColumn<FileMaker>("make");

    // constant ignores the originals. cut keeps the executable's first bytes, cutBy drops its last
    // ones, and selfPatched writes one header field into a copy of it.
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

    // Contents that are not ELF at all, or only its 4-byte magic.
    QTest::newRow("empty") << constant({});
    QTest::newRow("a script") << constant("#!/bin/sh\necho hello\n");
    QTest::newRow("ELF magic only") << constant(QByteArray(ELFMAG, SELFMAG));

    // Elf64_Ehdr is 64 bytes long, so cutting to 63 breaks the header by one byte, while 64 keeps
    // it whole but drops everything it points to.
    QTest::newRow("executable cut to 16 bytes") << cut(16);
    QTest::newRow("executable cut inside its header") << cut(63);
    QTest::newRow("executable cut after its header") << cut(64);
    QTest::newRow("executable cut to 4 KiB") << cut(4096);
    QTest::newRow("executable cut in half")
        << FileMaker([](const Originals& o) { return o.executable.left(o.executable.size() / 2); });
    QTest::newRow("executable missing its last byte") << cutBy(1);
    QTest::newRow("executable missing its last section header") << cutBy(sizeof(Elf64_Shdr));

    // Each of these rows damages one header field of a copy of the executable, which otherwise
    // reads fine.
    QTest::newRow("32-bit class") << selfPatched(EI_CLASS, quint8{ELFCLASS32});
    QTest::newRow("other byte order") << selfPatched(EI_DATA, quint8{ELFDATA2MSB});
    QTest::newRow("no section table") << selfPatched(offsetof(Elf64_Ehdr, e_shoff), quint64{0});
    QTest::newRow("section table offset past the end") << FileMaker([](const Originals& o) {
        return patched(o.executable, offsetof(Elf64_Ehdr, e_shoff), quint64(o.executable.size()));
    });
    // The offset is 2^64 − 64, so adding 64 bytes or more to it wraps past zero.
    QTest::newRow("section table offset wrapping around")
        << selfPatched(offsetof(Elf64_Ehdr, e_shoff), ~quint64{0} - 63);
    QTest::newRow("section table offset inside the header")
        << selfPatched(offsetof(Elf64_Ehdr, e_shoff), quint64{8});
    QTest::newRow("section count too large") << selfPatched(offsetof(Elf64_Ehdr, e_shnum), quint16{0xFFFE});
    QTest::newRow("wrong section header size") << selfPatched(offsetof(Elf64_Ehdr, e_shentsize), quint16{40});
    // Setting e_shstrndx to e_shnum names the slot one past the last section header.
    QTest::newRow("name table index out of range") << FileMaker([](const Originals& o) {
        Elf64_Ehdr header;
        std::memcpy(&header, o.executable.constData(), sizeof header);
        return patched(o.executable, offsetof(Elf64_Ehdr, e_shstrndx), header.e_shnum);
    });

    // In the fixture rows, sections[1] is edited as the name table and sections[2] as the block's
    // section; here the block sits in a section named .data instead.
    QTest::newRow("no version section")
        << FileMaker([](const Originals& o) { return ElfFixture(o.block, ".data").bytes(); });
    // A name one character short of the real one must not match as a prefix.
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
    // The block followed by 64 KiB of zeros makes the section larger than 64 KiB.
    QTest::newRow("section over 64 KiB") << FileMaker(
        [](const Originals& o) { return ElfFixture(o.block + QByteArray(64 * 1024, '\0')).bytes(); });

    // The section lacks the block's last 4 bytes, while the root's length still counts them.
    QTest::newRow("block longer than its section")
        << FileMaker([](const Originals& o) { return ElfFixture(o.block.chopped(4)).bytes(); });
    QTest::newRow("block of zeros") << FileMaker(
        [](const Originals& o) { return ElfFixture(QByteArray(o.block.size(), '\0')).bytes(); });
    // The offsets follow the root's layout: 0 is its length, 2 its value length, 4 its type, 6 its
    // key and 40 the fixed part.
    QTest::newRow("block of length 0") << blockPatched(0, 0);
    QTest::newRow("root shorter than its header") << blockPatched(0, 4);
    // 40 + 48 = 88, four bytes before the fixed part ends at 92.
    QTest::newRow("root ending inside its fixed part") << blockPatched(0, fixedPartAt + 48);
    QTest::newRow("another root key") << blockPatched(6, u'X');
    // 6 + 28 is the key's fifteenth and last character, so the zero ends the key one character
    // early.
    QTest::newRow("root key cut short") << blockPatched(6 + 2 * 14, 0);
    QTest::newRow("root of the text type") << blockPatched(4, 1);
    // The fixed part is 13 double words, or 52 bytes; a value length of 48 claims one word fewer.
    QTest::newRow("fixed part cut short") << blockPatched(2, 48);
    QTest::newRow("fixed part longer than the root") << blockPatched(2, 0xFFFF);
    // Only the low word is zeroed, so the signature reads 0xFEEF0000.
    QTest::newRow("fixed part without its signature") << blockPatched(fixedPartAt, 0);
}

void TestVersionInfo::unreadableFiles()
{
    QFETCH(FileMaker, make);
    QVERIFY(!platform::readFileVersion(writeTemporary(make(m_originals))));
}

void TestVersionInfo::unreadablePaths_data()
{
    QTest::addColumn<QString>("path");
    // The rows cover a missing path, a directory, a device that never ends, and an ELF executable
    // that lacks the section.
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("no such file"));
    QTest::newRow("directory") << m_dir.path();
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("executable without the section") << QStringLiteral("/bin/true");
}

void TestVersionInfo::unreadablePaths()
{
    QFETCH(QString, path);
    QVERIFY(!platform::readFileVersion(path));
}

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
