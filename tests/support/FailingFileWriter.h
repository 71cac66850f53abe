#pragma once

#include "platform/FileSave.h"

#include <QIODevice>

// Lets the code under test write its files as a disk that fills up after
// `room` bytes does: the write that crosses it is cut short there, and every
// write after it writes nothing.
class FailingFileWriter : public platform::FileWriter {
public:
    explicit FailingFileWriter(qint64 room)
        : m_room(room)
        , m_scope(*this)
    {
    }

    qint64 write(QIODevice& file, const char* data, qint64 size) override
    {
        const qint64 allowed = std::min(size, m_room - m_written);
        if (allowed <= 0)
            return 0;
        const qint64 count = file.write(data, allowed);
        if (count > 0)
            m_written += count;
        return count;
    }

private:
    qint64 m_room;
    qint64 m_written = 0;
    platform::ScopedFileWriter m_scope;
};
