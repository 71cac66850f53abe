#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// A stdio stream into memory that takes `capacity` bytes and then fails every
// write with ENOSPC, as a full disk does: the part of a write that still fits
// goes in, the rest is refused.  Unbuffered, so a write fails at the call
// that makes it, and bytes() holds exactly what went in so far.  With a
// capacity below 0 it takes everything.
class FullDiskStream {
public:
    explicit FullDiskStream(long long capacity = -1);
    ~FullDiskStream();
    FullDiskStream(const FullDiskStream&) = delete;
    FullDiskStream& operator=(const FullDiskStream&) = delete;

    std::FILE* file() const { return m_file; }
    const std::string& bytes() const { return m_bytes; }

private:
    static ssize_t write(void* cookie, const char* data, std::size_t size);

    std::string m_bytes;
    long long m_capacity;
    std::FILE* m_file = nullptr;
};
