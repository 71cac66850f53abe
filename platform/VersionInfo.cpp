#include "platform/VersionInfo.h"

#include "platform/ElfSection.h"
#include "platform/VersionBlockLayout.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

// A node's wLength is a 16-bit count, so a larger section is not a version block.
constexpr qint64 maxSectionSize = 64 * 1024;
constexpr std::size_t nodeHeaderSize = 6;
// Real blocks are four deep (root, StringFileInfo, string table, string); the
// limit keeps a hostile block from recursing deeply.
constexpr int maxDepth = 8;

// One node of a block, with every offset checked against the bounds it lies in.
struct Node {
    std::size_t begin = 0;
    std::size_t end = 0; // begin + wLength
    std::size_t keyBegin = 0;
    std::size_t keyUnits = 0; // without the terminator
    unsigned valueLength = 0; // wValueLength: UTF-16 units for text, bytes for binary
    unsigned type = 0;
    std::size_t valueBegin = 0;
    std::size_t valueBytes = 0;
    std::size_t childrenBegin = 0;
};

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

unsigned wordAt(const unsigned char* block, std::size_t offset)
{
    return block[offset] | static_cast<unsigned>(block[offset + 1]) << 8;
}

QString textAt(const unsigned char* block, std::size_t begin, std::size_t units)
{
    QString text;
    text.reserve(static_cast<qsizetype>(units));
    for (std::size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(wordAt(block, begin + 2 * i));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QString keyOf(const unsigned char* block, const Node& node)
{
    return textAt(block, node.keyBegin, node.keyUnits);
}

// The node at begin, which with everything it holds must end by limit.
std::optional<Node> readNode(const unsigned char* block, std::size_t begin, std::size_t limit)
{
    if (begin % 4 != 0 || begin > limit || limit - begin < nodeHeaderSize)
        return std::nullopt;
    Node node;
    node.begin = begin;
    const std::size_t length = wordAt(block, begin);
    if (length < nodeHeaderSize || length > limit - begin)
        return std::nullopt;
    node.end = begin + length;
    node.valueLength = wordAt(block, begin + 2);
    node.type = wordAt(block, begin + 4);
    if (node.type != versionblock::binaryType && node.type != versionblock::textType)
        return std::nullopt;

    node.keyBegin = begin + nodeHeaderSize;
    std::size_t at = node.keyBegin;
    for (;;) {
        if (node.end - at < 2)
            return std::nullopt; // the key runs past the node
        if (wordAt(block, at) == 0)
            break;
        at += 2;
    }
    node.keyUnits = (at - node.keyBegin) / 2;

    node.valueBegin = align4(at + 2);
    node.valueBytes =
        node.type == versionblock::textType ? 2 * std::size_t{node.valueLength} : node.valueLength;
    if (node.valueBytes > 0 && (node.valueBegin > node.end || node.valueBytes > node.end - node.valueBegin))
        return std::nullopt;
    node.childrenBegin = align4(node.valueBegin + node.valueBytes);
    return node;
}

std::optional<std::vector<Node>> childrenOf(const unsigned char* block, const Node& node)
{
    std::vector<Node> children;
    // Writers differ on whether a node's length counts the padding after its
    // last child; stepping over padding to the node's end accepts both.
    for (std::size_t at = node.childrenBegin; at < node.end;) {
        const std::optional<Node> child = readNode(block, at, node.end);
        if (!child)
            return std::nullopt;
        children.push_back(*child);
        at = align4(child->end);
    }
    return children;
}

bool wellFormed(const unsigned char* block, const Node& node, int depth)
{
    if (depth > maxDepth)
        return false;
    const std::optional<std::vector<Node>> children = childrenOf(block, node);
    if (!children)
        return false;
    return std::all_of(children->begin(), children->end(),
                       [&](const Node& child) { return wellFormed(block, child, depth + 1); });
}

std::optional<Node> readRoot(const unsigned char* block, std::size_t available)
{
    std::optional<Node> root = readNode(block, 0, available);
    if (!root || keyOf(block, *root) != QLatin1String("VS_VERSION_INFO"))
        return std::nullopt;
    return root;
}

// What GetFileVersionInfoA fills: the block, then on the next 32-bit boundary
// the texts' UTF-8 copies, each at twice its value's offset in the block.  A
// text of n UTF-16 units takes at most 3n UTF-8 bytes and a NUL, which fits in
// the 4n bytes set aside for it, so no copy overlaps the next.
std::size_t narrowBase(std::size_t blockLength) { return align4(blockLength); }
std::size_t infoSize(std::size_t blockLength) { return narrowBase(blockLength) + 2 * align4(blockLength); }

void writeNarrowTexts(unsigned char* info, std::size_t blockLength, const Node& node)
{
    if (node.type == versionblock::textType && node.valueLength > 0) {
        const QByteArray text = textAt(info, node.valueBegin, node.valueLength).toUtf8();
        std::memcpy(info + narrowBase(blockLength) + 2 * node.valueBegin, text.constData(),
                    static_cast<std::size_t>(text.size()));
    }
    const std::optional<std::vector<Node>> children = childrenOf(info, node); // checked by readVersionBlock
    for (const Node& child : *children)
        writeNarrowTexts(info, blockLength, child);
}

// The version block stored in fileName, checked from end to end.
std::optional<QByteArray> readVersionBlock(const char* fileName)
{
    if (!fileName)
        return std::nullopt;
    std::optional<QByteArray> section = readElfSection(
        QFile::decodeName(fileName), QByteArrayLiteral(TESSELLON_VERSION_SECTION), maxSectionSize);
    if (!section)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(section->constData());
    const std::optional<Node> root = readRoot(bytes, static_cast<std::size_t>(section->size()));
    if (!root || !wellFormed(bytes, *root, 1))
        return std::nullopt;
    section->truncate(static_cast<qsizetype>(root->end));
    return section;
}

bool holdsFixedInfo(const unsigned char* block, const Node& root)
{
    return root.type == versionblock::binaryType && root.valueBytes == sizeof(VS_FIXEDFILEINFO)
           && wordAt(block, root.valueBegin) == (versionblock::fixedInfoSignature & 0xFFFFu)
           && wordAt(block, root.valueBegin + 2) == versionblock::fixedInfoSignature >> 16;
}

} // namespace

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    const std::optional<QByteArray> block = readVersionBlock(fileName);
    return block ? static_cast<DWORD>(infoSize(static_cast<std::size_t>(block->size()))) : 0;
}

bool GetFileVersionInfoA(const char* fileName, DWORD /*handle*/, DWORD length, void* data)
{
    const std::optional<QByteArray> block = readVersionBlock(fileName);
    if (!block || !data)
        return false;
    const auto blockLength = static_cast<std::size_t>(block->size());
    if (length < infoSize(blockLength))
        return false;
    auto* info = static_cast<unsigned char*>(data);
    std::memset(info, 0, infoSize(blockLength));
    std::memcpy(info, block->constData(), blockLength);
    writeNarrowTexts(info, blockLength, *readRoot(info, blockLength));
    return true;
}

bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length)
{
    if (!block || !subBlock || !buffer || !length)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(block);
    // The root's own length is all there is to bound the walk by; data filled by
    // GetFileVersionInfoA always holds at least that much.
    const std::size_t blockLength = wordAt(bytes, 0);
    std::optional<Node> node = readRoot(bytes, blockLength);
    if (!node)
        return false;

    const QStringList path = QString::fromUtf8(subBlock).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (path.isEmpty()) {
        if (!holdsFixedInfo(bytes, *node))
            return false;
        *buffer = const_cast<unsigned char*>(bytes + node->valueBegin);
        *length = sizeof(VS_FIXEDFILEINFO);
        return true;
    }
    for (const QString& key : path) {
        const std::optional<std::vector<Node>> children = childrenOf(bytes, *node);
        if (!children)
            return false;
        const auto match = std::find_if(children->begin(), children->end(), [&](const Node& child) {
            return keyOf(bytes, child).compare(key, Qt::CaseInsensitive) == 0;
        });
        if (match == children->end())
            return false;
        node = *match;
    }

    if (node->type == versionblock::binaryType) {
        *buffer = const_cast<unsigned char*>(bytes + node->valueBegin);
        *length = static_cast<UINT>(node->valueBytes);
    } else if (node->valueLength == 0) {
        static char noText[] = "";
        *buffer = noText;
        *length = 0;
    } else {
        auto* text = const_cast<char*>(reinterpret_cast<const char*>(bytes) + narrowBase(blockLength)
                                       + 2 * node->valueBegin);
        *buffer = text;
        *length = static_cast<UINT>(strnlen(text, 2 * node->valueBytes - 1) + 1);
    }
    return true;
}

QString executableFilePath() { return QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); }

} // namespace platform
