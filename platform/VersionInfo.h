#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// Our stand-ins for the three version resource calls, reading the version block
// that tessellon_embed_version_block() put into an executable's own section.
// They read the executable's file, never the running image, so what they report
// is what the file carries.

using DWORD = std::uint32_t;
using UINT = unsigned int;

// The fixed part of a version block, as VerQueryValueA(block, "\\", ...) gives it.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS; // major << 16 | minor
    DWORD dwFileVersionLS; // release << 16 | build
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "the fixed part is 13 double words, unpadded");

// The size of the buffer GetFileVersionInfoA needs for fileName, or 0 when the
// file is not a readable 64-bit ELF file of this machine, carries no version
// block, or its block is malformed.  Sets *handle to 0 when handle is given.
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);

// Fills data with fileName's version information: the block as stored,
// followed by UTF-8 copies of its texts, which VerQueryValueA returns.  Fails
// when the file gives no version block (see above) or length is smaller than
// GetFileVersionInfoSizeA reported.  handle is ignored.
bool GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD length, void* data);

// Finds a value in data filled by GetFileVersionInfoA, by a path of keys
// separated by backslashes and compared without regard to case:
//   "\\"                                     the VS_FIXEDFILEINFO, *length = 52
//   "\\StringFileInfo\\040904E4\\FileVersion" a NUL-terminated UTF-8 text,
//                                            *length = its bytes with the NUL
//   "\\VarFileInfo\\Translation"              language and code page as two
//                                            16-bit words, *length = 4
// A node without a value gives true with *length = 0.  Fails when the path is
// not there or any node on the way is malformed; "\\" also fails unless the
// block holds a complete fixed part with its signature.
bool VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length);

// The full path of the running executable's file.
QString executableFilePath();

} // namespace platform
