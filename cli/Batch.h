#pragma once

#include "cli/RowCalculation.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace cli {

class RowWriter;

struct RowSettings {
    platform::Separators separators;
    char fieldSeparator = ',';
    std::optional<RegistrationRequest> registration;
};

struct BatchSummary {
    std::int64_t rows = 0;
    std::int64_t failedRows = 0;
    int readError = 0; // errno of a failed read, 0 when the input was read to its end
};

// Reads CSV rows density1,dotgain1,density2,dotgain2 from `input` as they
// arrive and hands each row's outcome to `writer`, in input order.  A first
// row in which no field is a number is a header and is not a row; empty lines
// are not rows.  A row with another number of fields, or one that cannot be
// read as CSV, is written with its error and counts as failed.
BatchSummary runBatch(std::FILE* input, RowWriter& writer, const RowSettings& settings);

} // namespace cli
