#pragma once

#include "cli/RowColumns.h"
#include "cli/RowWriter.h"

namespace cli {

// One object per row with the CSV columns as keys: figures as the strings the
// window shows (they carry the chosen decimal separator), grey levels as
// numbers, what a row lacks as null.  From a batch, an array of such objects,
// written as the rows come, each with its input line.
class JsonOutput : public RowWriter {
public:
    JsonOutput(OutputSink& sink, bool batch, bool registration, RowForm form = RowForm::Plates);
    void begin() override;
    void write(const OutputRow& row) override;
    void end() override;

private:
    void string(QStringView text);

    OutputSink& m_sink;
    bool m_batch;
    bool m_registration;
    RowForm m_form;
    bool m_firstRow = true;
    std::vector<Cell> m_cells;
};

} // namespace cli
