/*
 * Builds the row writer for the chosen output format around one sink; text and JSON take the batch
 * flag, CSV and JSON the registration flag.
 */
#include "cli/RowWriter.h"

#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/TextOutput.h"

namespace cli {

std::unique_ptr<RowWriter> makeRowWriter(const WriterSettings& settings, OutputSink& sink)
{
    switch (settings.format) {
    case OutputFormat::Text:
        return std::make_unique<TextOutput>(sink, settings.batch, settings.form, settings.separators);
    case OutputFormat::Json:
        return std::make_unique<JsonOutput>(sink, settings.batch, settings.registration, settings.form);
    case OutputFormat::Csv:
        // Csv, and any value the switch does not name, reaches the CSV writer below.
        break;
    }
    return std::make_unique<CsvOutput>(sink, settings.fieldSeparator, settings.registration, settings.form,
                                       settings.separators);
}

} // namespace cli
