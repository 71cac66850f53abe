#pragma once

#include "version/VersionBlockLayout.h"

#include <QByteArray>
#include <QtGlobal>

#include <elf.h>

#include <cstring>

// A small 64-bit ELF file of this machine's byte order with three sections: the
// empty first one, the section names, and one section holding the given contents.
// Tests change the headers before taking the bytes.
struct ElfFixture {
    explicit ElfFixture(const QByteArray& sectionContents,
                        const QByteArray& sectionName = TESSELLON_VERSION_SECTION)
        : contents(sectionContents)
        , names(QByteArray("\0.shstrtab\0", 11) + sectionName + '\0')
    {
        namesAt = contentsAt + static_cast<quint64>(contents.size());
        tableAt = (namesAt + static_cast<quint64>(names.size()) + 7) & ~quint64{7};

        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = ELFCLASS64;
        header.e_ident[EI_DATA] = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        header.e_type = ET_EXEC;
        header.e_version = EV_CURRENT;
        header.e_ehsize = sizeof(Elf64_Ehdr);
        header.e_shoff = tableAt;
        header.e_shentsize = sizeof(Elf64_Shdr);
        header.e_shnum = 3;
        header.e_shstrndx = 1;

        sections[1].sh_name = 1;
        sections[1].sh_type = SHT_STRTAB;
        sections[1].sh_offset = namesAt;
        sections[1].sh_size = static_cast<quint64>(names.size());
        sections[2].sh_name = 11;
        sections[2].sh_type = SHT_PROGBITS;
        sections[2].sh_flags = SHF_ALLOC;
        sections[2].sh_offset = contentsAt;
        sections[2].sh_size = static_cast<quint64>(contents.size());
    }

    // Lays the file out as built, whatever the rows changed in the headers.
    QByteArray bytes() const
    {
        QByteArray file(static_cast<qsizetype>(tableAt + sizeof sections), '\0');
        std::memcpy(file.data(), &header, sizeof header);
        std::memcpy(file.data() + contentsAt, contents.constData(), contents.size());
        std::memcpy(file.data() + namesAt, names.constData(), names.size());
        std::memcpy(file.data() + tableAt, sections, sizeof sections);
        return file;
    }

    QByteArray contents;
    QByteArray names;
    const quint64 contentsAt = sizeof(Elf64_Ehdr);
    quint64 namesAt = 0;
    quint64 tableAt = 0;
    Elf64_Ehdr header{};
    Elf64_Shdr sections[3]{};
};
