// tessellon-calc's batch reading from a pipe: the input delivered in pieces
// of random sizes (a "\r\n", a quote, a UTF-8 character, a UTF-16 unit or a
// byte-order mark split between two reads) gives the same output and the
// same counts as the input read whole: rows of plates, of plates with the
// registration analysis and a shape column, or of two tints and a shape
// (--tints).
#include "fuzz/BatchHarness.h"
#include "fuzz/FuzzInput.h"

// FFTW keeps its planner's and twiddle caches for the program's life, where
// LeakSanitizer cannot see them; the analysis keeps its plans as long.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfftw3.so"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t choice = input.take<std::uint8_t>();
    std::uint32_t state = input.take<std::uint32_t>() | 1;
    const std::string_view text(reinterpret_cast<const char*>(input.rest()), input.restSize());
    if (text.size() > 4096)
        return 0;

    fuzz::BatchRequest request;
    request.separator = (choice & 1) ? ';' : ',';
    request.format = cli::OutputFormat((choice >> 1) % 3);
    if (choice & 0xA0)
        request.registration = fuzz::smallRegistration(model::DotShape((choice >> 2) % model::DotShapeCount));
    if (choice & 0x80)
        request.form = cli::RowForm::Tints;
    const fuzz::BatchResult whole = fuzz::runBatch(text, request);
    fuzz::check(!whole.outputFailed && whole.summary.writeError == 0 && whole.summary.readError == 0);

    // Mostly tiny pieces, now and then a large one.
    const std::uint32_t largest = (choice & 0x40) ? 512 : 4;
    const fuzz::BatchResult pieces =
        fuzz::runBatch(fuzz::readPieces(text,
                                        [&state, largest] {
                                            state ^= state << 13;
                                            state ^= state >> 17;
                                            state ^= state << 5;
                                            return std::size_t(1 + state % largest);
                                        }),
                       request);
    fuzz::check(pieces.output == whole.output);
    fuzz::check(pieces.rowEnds == whole.rowEnds);
    fuzz::check(pieces.summary.rows == whole.summary.rows
                && pieces.summary.failedRows == whole.summary.failedRows);
    return 0;
}
