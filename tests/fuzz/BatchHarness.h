#pragma once

// tessellon-calc's batch path run into memory, as the program runs it on a
// pipe: rows flushed one by one, so where each row ends in the output is known.
#include "cli/Batch.h"
#include "cli/OutputSink.h"
#include "cli/RowWriter.h"
#include "support/FullDiskStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct BatchResult {
    std::string output;
    cli::BatchSummary summary;
    bool outputFailed = false;
    // Bytes of output once what the writer began with was out, then after each row.
    std::vector<std::size_t> rowEnds;
};

struct BatchRequest {
    char separator = ',';
    cli::OutputFormat format = cli::OutputFormat::Csv;
    long long failAfter = -1;                            // the byte at which the output fails; -1: never
    std::optional<model::AnalysisSettings> registration; // always there for RowForm::Tints
    cli::RowForm form = cli::RowForm::Plates;
};

// The registration analysis on a small map: the raster path costs time in
// the square of the grid, and every row may take it.
inline model::AnalysisSettings smallRegistration(model::DotShape shape)
{
    model::AnalysisSettings request = cli::calcSettings();
    request.shape = shape;
    request.gridSize = 16;
    return request;
}

// Pieces of the input as `pieceSize(call)` says, at most what the batch asks for.
inline cli::InputRead readPieces(std::string_view input, std::function<std::size_t()> pieceSize)
{
    return [input, pieceSize, at = std::size_t(0)](char* buffer, std::size_t capacity) mutable {
        std::size_t count = std::min({pieceSize(), capacity, input.size() - at});
        if (count == 0 && at < input.size())
            count = 1; // 0 would end the input
        std::memcpy(buffer, input.data() + at, count);
        at += count;
        return std::ptrdiff_t(count);
    };
}

inline BatchResult runBatch(const cli::InputRead& read, const BatchRequest& request)
{
    FullDiskStream out(request.failAfter);
    check(out.file() != nullptr);
    BatchResult result;
    {
        cli::OutputSink sink(out.file(), cli::OutputSink::Flushing::EachRow);
        cli::RowSettings settings;
        settings.separators = request.separator == ';'
                                  ? platform::Separators{QLatin1Char(','), QLatin1Char('.')}
                                  : platform::Separators{QLatin1Char('.'), QLatin1Char(',')};
        settings.fieldSeparator = request.separator;
        settings.registration = request.registration;
        settings.form = request.form;
        cli::WriterSettings writerSettings;
        writerSettings.registration = request.registration.has_value();
        writerSettings.form = request.form;
        writerSettings.format = request.format;
        writerSettings.fieldSeparator = QLatin1Char(request.separator);
        writerSettings.separators = settings.separators;
        writerSettings.batch = true;
        const auto writer = cli::makeRowWriter(writerSettings, sink);
        writer->begin();
        if (request.failAfter < 0) {
            sink.flush();
            result.rowEnds.push_back(out.bytes().size());
        }
        result.summary = cli::runBatch(read, *writer, sink, settings, [&](const cli::BatchSummary&) {
            result.rowEnds.push_back(out.bytes().size()); // as of the row's flush
        });
        if (result.summary.writeError == 0)
            writer->end();
        result.outputFailed = !sink.flush();
    }
    result.output = out.bytes();
    return result;
}

inline BatchResult runBatch(std::string_view input, const BatchRequest& request)
{
    return runBatch(readPieces(input, [] { return std::size_t(64 * 1024); }), request);
}

} // namespace fuzz
