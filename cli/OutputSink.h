#pragma once

#include <QString>
#include <QStringEncoder>

#include <cstdio>
#include <memory>

namespace cli {

// Buffered UTF-8 output to a C stream.  The buffer's complete rows are written
// out whenever it grows past a fixed size, so memory does not grow with the
// output, and, for a reader that may wait for each answer (a pipe, a
// terminal), whenever the program itself may wait.  A row is never written
// in part before it ends, so a run that stops in the middle of one (memory
// ran out) can leave the output with the rows before it, whole.  The first
// failed write is kept: from then on nothing more is written, and the caller
// is expected to stop.
class OutputSink {
public:
    enum class Flushing {
        Buffered, // large writes: regular files, devices
        EachRow,  // complete rows before the program waits: pipes, sockets, terminals
    };

    explicit OutputSink(std::FILE* stream, Flushing flushing = Flushing::Buffered);
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // EachRow when someone may be waiting on the other end of the stream.
    static Flushing flushingFor(std::FILE* stream);

    OutputSink& operator<<(QStringView text)
    {
        char16_t* out = reserve(text.size());
        const QChar* in = text.data();
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = in[i].unicode();
        m_size += text.size();
        return flushIfFull();
    }
    OutputSink& operator<<(QLatin1String text)
    {
        char16_t* out = reserve(text.size());
        const char* in = text.data();
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = char16_t(static_cast<unsigned char>(in[i]));
        m_size += text.size();
        return flushIfFull();
    }
    OutputSink& operator<<(QChar c)
    {
        *reserve(1) = c.unicode();
        ++m_size;
        return flushIfFull();
    }
    OutputSink& operator<<(const QString& text) { return *this << QStringView(text); }

    // Room for up to `most` characters written in place, which a writer of
    // many short numbers fills without a copy of its own; commit() takes
    // those written.
    char16_t* space(qsizetype most) { return reserve(most); }
    OutputSink& commit(qsizetype written)
    {
        m_size += written;
        return flushIfFull();
    }

    // A row of output is complete.  False once any write has failed.
    bool endRow()
    {
        m_rowEnd = m_size;
        return !failed();
    }
    // The program may now wait (for input): with EachRow the rows so far go
    // out, to whoever waits for them.  False once any write has failed.
    bool beforeWaiting() { return m_flushing == Flushing::EachRow ? flush() : !failed(); }
    // Writes out what is buffered; false once any write has failed.
    bool flush();
    // Forgets what was written since the last row ended, so that a flush
    // leaves whole rows only.
    void dropUnfinishedRow();

    bool failed() const { return m_error != 0; }
    // The errno of the first failed write; 0 while none has failed.
    int error() const { return m_error; }

private:
    OutputSink& flushIfFull()
    {
        if (m_size >= FlushSize && m_rowEnd > 0)
            flushRows();
        return *this;
    }
    // Room for `count` more characters at the end of the buffer.
    char16_t* reserve(qsizetype count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        return m_text.get() + m_size;
    }
    void grow(qsizetype least);
    QStringView buffered(qsizetype size) const { return QStringView(m_text.get(), size); }
    void flushRows();
    void writeText(QStringView text);
    void write(const char* bytes, qint64 size);

    // A pipe's capacity: a reader on the other end takes each write at once.
    static constexpr qsizetype FlushSize = 64 * 1024;
    std::FILE* m_stream;
    Flushing m_flushing;
    // The text not yet written, in a plain array: the writers append a few
    // characters at a time, many times a row.
    std::unique_ptr<char16_t[]> m_text;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    qsizetype m_rowEnd = 0; // where the last complete row in the buffer ends
    QByteArray m_bytes;     // the buffer in UTF-8
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    int m_error = 0;
};

} // namespace cli
