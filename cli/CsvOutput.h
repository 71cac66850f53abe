#pragma once

#include "cli/RowColumns.h"
#include "cli/RowWriter.h"
#include "numbers/Separators.h"

namespace cli {

// A header row, then one line per row; a field holding the separator, a quote
// or a line break is quoted, its quotes doubled.  A NUL character, which a
// text file cannot hold, is written as "<U+0000>", as messages quote it.
// Figures are written with the row's number separators.
class CsvOutput : public RowWriter {
public:
    CsvOutput(OutputSink& sink, QChar separator, bool registration, RowForm form = RowForm::Plates,
              platform::Separators numbers = platform::PointSeparators);
    void begin() override;
    void write(const OutputRow& row) override;

private:
    void field(QStringView text);
    void number(const model::FigureValue& value);

    OutputSink& m_sink;
    QChar m_separator;
    platform::Separators m_numbers;
    std::vector<Column> m_columns;
};

} // namespace cli
