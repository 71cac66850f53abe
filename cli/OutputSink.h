#pragma once

#include <QString>

#include <cstdio>

namespace cli {

// Buffered UTF-8 output to a C stream; the buffer is written out whenever it
// grows past a fixed size, so memory does not grow with the output.
class OutputSink {
public:
    explicit OutputSink(std::FILE* stream);
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    OutputSink& operator<<(QStringView text)
    {
        m_buffer += text;
        return flushIfFull();
    }
    OutputSink& operator<<(QLatin1String text)
    {
        m_buffer += text;
        return flushIfFull();
    }
    OutputSink& operator<<(QChar c)
    {
        m_buffer += c;
        return flushIfFull();
    }

    // Writes out what is buffered; false once any write has failed.
    bool flush();

private:
    OutputSink& flushIfFull()
    {
        if (m_buffer.size() >= FlushSize)
            flush();
        return *this;
    }

    static constexpr qsizetype FlushSize = 32 * 1024;
    std::FILE* m_stream;
    QString m_buffer;
    bool m_failed = false;
};

} // namespace cli
