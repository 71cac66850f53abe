#include "cli/OutputSink.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace cli {

OutputSink::OutputSink(std::FILE* stream, Flushing flushing)
    : m_stream(stream)
    , m_flushing(flushing)
{
    grow(FlushSize + 1024);
}

void OutputSink::grow(qsizetype least)
{
    // A row longer than the buffer (a very long echoed field) doubles it.
    const qsizetype capacity = std::max(least, 2 * m_capacity);
    std::unique_ptr<char16_t[]> text(new char16_t[std::size_t(capacity)]);
    std::copy(m_text.get(), m_text.get() + m_size, text.get());
    m_text = std::move(text);
    m_capacity = capacity;
}

OutputSink::~OutputSink() { flush(); }

OutputSink::Flushing OutputSink::flushingFor(std::FILE* stream)
{
    struct stat status;
    if (fstat(fileno(stream), &status) != 0)
        return Flushing::Buffered;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || isatty(fileno(stream)))
        return Flushing::EachRow;
    return Flushing::Buffered;
}

void OutputSink::write(const char* bytes, qint64 size)
{
    errno = 0;
    if (size > 0 && std::fwrite(bytes, 1, size_t(size), m_stream) != size_t(size))
        m_error = errno != 0 ? errno : EIO;
}

void OutputSink::writeText(QStringView text)
{
    if (text.isEmpty())
        return;
    // Both buffers keep their storage from one flush to the next: freeing
    // and taking it again would have the allocator give memory back to the
    // system and fault it in anew every time.
    m_bytes.resize(m_encoder.requiredSpace(text.size()));
    const char* end = m_encoder.appendToBuffer(m_bytes.data(), text);
    write(m_bytes.constData(), end - m_bytes.constData());
}

void OutputSink::flushRows()
{
    if (failed()) {
        m_size = 0;
        m_rowEnd = 0;
        return;
    }
    writeText(buffered(m_rowEnd));
    // The unfinished row moves to the front; it is short next to the buffer.
    std::copy(m_text.get() + m_rowEnd, m_text.get() + m_size, m_text.get());
    m_size -= m_rowEnd;
    m_rowEnd = 0;
}

bool OutputSink::flush()
{
    if (failed()) {
        m_size = 0; // nothing more goes out after a failed write
        m_rowEnd = 0;
        return false;
    }
    writeText(buffered(m_size));
    m_size = 0;
    m_rowEnd = 0;
    errno = 0;
    if (!failed() && std::fflush(m_stream) != 0)
        m_error = errno != 0 ? errno : EIO;
    return !failed();
}

void OutputSink::dropUnfinishedRow() { m_size = m_rowEnd; }

} // namespace cli
