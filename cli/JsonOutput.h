#pragma once

#include "cli/RowColumns.h"
#include "cli/RowWriter.h"

namespace cli {

// One object per row with the CSV columns as keys: figures as numbers in
// their figure's form with a point whatever the locale ("minimum": 70.00,
// "effective1": 52.5, "grey_minimum": 76), the input fields as read, the
// shape, the note and the error as strings, what a row lacks as null.  From
// a batch, an array of such objects, written as the rows come, each with its
// input line.
class JsonOutput : public RowWriter {
public:
    JsonOutput(OutputSink& sink, bool batch, bool registration, RowForm form = RowForm::Plates);
    void begin() override;
    void write(const OutputRow& row) override;
    void end() override;

private:
    void string(QStringView text);
    void number(const model::FigureValue& value);

    OutputSink& m_sink;
    bool m_batch;
    bool m_firstRow = true;
    std::vector<Column> m_columns;
};

} // namespace cli
