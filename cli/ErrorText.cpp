/*
 * Turns the model's error kinds into the command-line program's plain English sentences. errorText
 * gives a message that stands alone, filling in the error data's text, detail or value for the
 * kinds that carry one. failureReason gives only the short phrase that follows a field's name and
 * text. Both pick the words with a switch, and a kind without words of its own falls through to a
 * fixed phrase after it.
 */
#include "cli/ErrorText.h"

#include "numbers/QuotedText.h"

namespace cli {

QString errorText(const platform::AppError& error)
{
    using platform::ErrorKind;
    // Only some kinds read the data: NotANumber reads its text, the two library kinds read text
    // and detail, and TransformUnplanned reads value.
    const platform::ErrorData& data = error.data();
    switch (error.kind()) {
    case ErrorKind::NotANumber:
        // The field's text goes through platform::quotableText before it is set between the single
        // quotes.
        return QStringLiteral("'%1' is not a valid floating point value")
            .arg(platform::quotableText(data.text));
    case ErrorKind::InvalidOperation:
        return QStringLiteral("Invalid floating point operation");
    case ErrorKind::DivisionByZero:
        return QStringLiteral("Floating point division by zero");
    case ErrorKind::Overflow:
        return QStringLiteral("Floating point overflow");
    case ErrorKind::TintOutOfRange:
        return QStringLiteral("A tint must be a number from 0 to 100 %.");
    case ErrorKind::RulingOutOfRange:
        return QStringLiteral("The screen ruling must be a positive number.");
    case ErrorKind::RegisterErrorOutOfRange:
        return QStringLiteral("The register error must be a number of at least 0.");
    case ErrorKind::LibraryMissing:
        return QStringLiteral(
                   "The registration analysis needs the FFTW library %1, which cannot be loaded: %2")
            .arg(data.text, data.detail);
    case ErrorKind::LibraryIncomplete:
        return QStringLiteral("The FFTW library %1 lacks the function %2.").arg(data.text, data.detail);
    case ErrorKind::TransformUnplanned:
        // The same %1 fills both places, so a value of 512 reads "512 x 512 points"; the cast to
        // qint64 prints it without a fraction.
        return QStringLiteral("FFTW cannot plan a transform of %1 x %1 points.").arg(qint64(data.value));
    case ErrorKind::VersionUnreadable:
        return QStringLiteral("the version information of this program cannot be read");
    case ErrorKind::DotRadiusFailed:
        return QStringLiteral("a dot radius cannot be computed");
    // OutOfMemory leaves the switch, as does any kind not listed, and ends at the fixed
    // OutOfMemoryText below, which is wrapped as Latin-1 rather than built by formatting.
    case ErrorKind::OutOfMemory:
        break;
    }
    return QLatin1String(OutOfMemoryText);
}

QString failureReason(platform::ErrorKind kind)
{
    using platform::ErrorKind;
    switch (kind) {
    case ErrorKind::InvalidOperation:
        return QStringLiteral("invalid floating point operation");
    case ErrorKind::DivisionByZero:
        return QStringLiteral("floating point division by zero");
    case ErrorKind::Overflow:
        return QStringLiteral("floating point overflow");
    // Every other kind, NotANumber among them, gets the not-a-number phrase below.
    default:
        break;
    }
    return QStringLiteral("not a valid floating point value");
}

} // namespace cli
