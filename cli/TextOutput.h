#pragma once

#include "cli/RowWriter.h"

namespace cli {

// A block of captioned lines per row, for people: the window's captions, the
// figures right-aligned, the grey level beside each swatch's figure.  From a
// batch each block starts with its input line and blocks are separated by an
// empty line.  Echoed texts show their control characters as "<U+XXXX>", so
// that each line of a block stays one line.
class TextOutput : public RowWriter {
public:
    TextOutput(OutputSink& sink, bool batch);
    void write(const OutputRow& row) override;

private:
    void line(const QString& caption, const QString& figure, std::optional<int> grey = std::nullopt);

    OutputSink& m_sink;
    bool m_batch;
    bool m_firstRow = true;
};

} // namespace cli
