/*
 * Backs a glibc cookie stream whose only hook is write, so each stdio write lands in m_bytes up to
 * the capacity.
 */
#include "FullDiskStream.h"

#include <algorithm>
#include <cerrno>

FullDiskStream::FullDiskStream(long long capacity)
    : m_capacity(capacity)
{
    cookie_io_functions_t functions{};
    functions.write = &FullDiskStream::write;
    m_file = fopencookie(this, "w", functions);
    if (m_file)
        std::setvbuf(m_file, nullptr, _IONBF, 0);
}

FullDiskStream::~FullDiskStream()
{
    if (m_file)
        std::fclose(m_file);
}

ssize_t FullDiskStream::write(void* cookie, const char* data, std::size_t size)
{
    auto* stream = static_cast<FullDiskStream*>(cookie);
    std::size_t taken = size;
    if (stream->m_capacity >= 0) {
        const std::size_t capacity = std::size_t(stream->m_capacity);
        // The inner min keeps the subtraction from wrapping: capacity 10, 8 held, 5 offered gives
        // 2 taken.
        taken = std::min(size, capacity - std::min(stream->m_bytes.size(), capacity));
    }
    stream->m_bytes.append(data, taken);
    // stdio takes a short count as the write's failure and leaves errno as
    // the write left it.
    if (taken < size)
        errno = ENOSPC;
    return ssize_t(taken);
}
