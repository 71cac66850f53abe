/*
 * Turns each AppError kind into its translatable message and fills in the error's text, detail or
 * value wherever the message quotes them. The ErrorMessages class only gives tr() its translation
 * context.
 */
#include "platform/ErrorMessages.h"

#include "numbers/QuotedText.h"

#include <QCoreApplication>

namespace platform {

namespace {

// The translation context of the error box's words.
class ErrorMessages {
    Q_DECLARE_TR_FUNCTIONS(ErrorMessages)

public:
    static QString of(const AppError& error);
};

QString ErrorMessages::of(const AppError& error)
{
    const ErrorData& data = error.data();
    switch (error.kind()) {
    case ErrorKind::NotANumber:
        // A pasted bidirectional override must not reorder the message around the text.
        return tr("'%1' is not a valid floating point value").arg(quotableText(data.text));
    case ErrorKind::InvalidOperation:
        return tr("Invalid floating point operation");
    case ErrorKind::DivisionByZero:
        return tr("Floating point division by zero");
    case ErrorKind::Overflow:
        return tr("Floating point overflow");
    case ErrorKind::TintOutOfRange:
        return tr("A tint must be a number from 0 to 100 %.");
    case ErrorKind::RulingOutOfRange:
        return tr("The screen ruling must be a positive number.");
    case ErrorKind::RegisterErrorOutOfRange:
        return tr("The register error must be a number of at least 0.");
    case ErrorKind::LibraryMissing:
        // The two places take data.text and data.detail in that order.
        return tr("The registration analysis needs the FFTW library %1, which cannot be loaded: %2")
            .arg(data.text, data.detail);
    case ErrorKind::LibraryIncomplete:
        return tr("The FFTW library %1 lacks the function %2.").arg(data.text, data.detail);
    case ErrorKind::TransformUnplanned:
        // Both places show the same value, so 512 reads "512 x 512 points"; qint64 drops any
        // fraction first.
        return tr("FFTW cannot plan a transform of %1 x %1 points.").arg(qint64(data.value));
    case ErrorKind::VersionUnreadable:
        return tr("The version information of this program cannot be read");
    case ErrorKind::DotRadiusFailed:
        // The leading blank is the window's own.
        return tr(" Error in calculation of R value");
    case ErrorKind::OutOfMemory:
        // OutOfMemory leaves the switch, and so does any kind not listed here; both get the
        // message below.
        break;
    }
    return tr("Out of memory");
}

} // namespace

QString errorMessage(const AppError& error) { return ErrorMessages::of(error); }

} // namespace platform
