#include "cli/OutputSink.h"

namespace cli {

OutputSink::OutputSink(std::FILE* stream)
    : m_stream(stream)
{
    m_buffer.reserve(FlushSize + 1024);
}

OutputSink::~OutputSink() { flush(); }

bool OutputSink::flush()
{
    if (!m_buffer.isEmpty()) {
        const QByteArray bytes = m_buffer.toUtf8();
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream) != size_t(bytes.size()))
            m_failed = true;
        m_buffer.clear();
    }
    if (std::fflush(m_stream) != 0)
        m_failed = true;
    return !m_failed;
}

} // namespace cli
