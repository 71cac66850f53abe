#pragma once

#include "cli/RowWriter.h"
#include "model/FigureNames.h"

namespace cli {

// A block of captioned lines per row, for people: each figure's label, the
// figure right-aligned with its unit, the grey level beside each swatch's
// figure.  From a batch each block starts with its input line and blocks are
// separated by an empty line.  Echoed texts show their control characters as
// "<U+XXXX>", so that each line of a block stays one line.
class TextOutput : public RowWriter {
public:
    TextOutput(OutputSink& sink, bool batch, RowForm form = RowForm::Plates);
    void write(const OutputRow& row) override;

private:
    void line(const QString& caption, model::Figure figure, const QString& value,
              std::optional<int> grey = std::nullopt);
    void registrationLines(const RegistrationFigures& figures, const RowOutcome& outcome);

    OutputSink& m_sink;
    bool m_batch;
    RowForm m_form;
    bool m_firstRow = true;
};

} // namespace cli
