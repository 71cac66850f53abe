#pragma once

#include "cli/RowWriter.h"
#include "model/Figures.h"
#include "numbers/Separators.h"

namespace cli {

// A block of captioned lines per row, for people: each figure's label, the
// figure right-aligned with its unit, the grey level beside each swatch's
// figure.  From a batch each block starts with its input line and blocks are
// separated by an empty line.  Echoed texts show their control characters as
// "<U+XXXX>", so that each line of a block stays one line.
class TextOutput : public RowWriter {
public:
    TextOutput(OutputSink& sink, bool batch, RowForm form = RowForm::Plates,
               platform::Separators separators = platform::PointSeparators);
    void write(const OutputRow& row) override;

private:
    // What a line of the block shows: a figure of the row's result, or the
    // input field it was read from, with the grey level of its swatch.
    struct Line {
        model::Figure figure;
        int input = -1;
        std::optional<model::Figure> grey = std::nullopt;
    };
    void figureLines(const OutputRow& row, const Line* begin, const Line* end, model::DotShape analysed,
                     const QString& indent = {});
    void line(const QString& caption, model::Figure figure, QStringView value,
              const model::FigureValue* grey = nullptr);
    void registrationLines(const OutputRow& row);

    OutputSink& m_sink;
    bool m_batch;
    RowForm m_form;
    platform::Separators m_separators;
    bool m_firstRow = true;
};

} // namespace cli
