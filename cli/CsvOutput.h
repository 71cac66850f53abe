#pragma once

#include "cli/RowColumns.h"
#include "cli/RowWriter.h"

namespace cli {

// A header row, then one line per row; a field holding the separator, a quote
// or a line break is quoted, its quotes doubled.  A NUL character, which a
// text file cannot hold, is written as "<U+0000>", as messages quote it.
class CsvOutput : public RowWriter {
public:
    CsvOutput(OutputSink& sink, QChar separator, bool registration, RowForm form = RowForm::Plates);
    void begin() override;
    void write(const OutputRow& row) override;

private:
    void field(QStringView text);

    OutputSink& m_sink;
    QChar m_separator;
    bool m_registration;
    RowForm m_form;
    std::vector<Cell> m_cells; // reused from row to row
};

} // namespace cli
