#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace platform {

// What went wrong.  The library reports a kind and the data that goes with
// it; the words are made where a window or tessellon-calc shows them, so that
// each says it in its own way (translated in the windows, plain on a
// terminal).
enum class ErrorKind {
    NotANumber,       // text: the text that does not read as a number
    InvalidOperation, // the three floating-point errors
    DivisionByZero,
    Overflow,
    TintOutOfRange, // value, and the range it must lie in
    RulingOutOfRange,
    RegisterErrorOutOfRange,
    LibraryMissing,     // text: the library's file; detail: the loader's reason
    LibraryIncomplete,  // text: the library's file; detail: the function it lacks
    TransformUnplanned, // value: the points along each side
    VersionUnreadable,  // the program's own version block
    DotRadiusFailed,    // a dot radius of a negative coverage
    OutOfMemory,        // std::bad_alloc, as the edges name it
};

// The data a kind carries; what a kind leaves out stays empty.
struct ErrorData {
    ErrorData() = default;
    ErrorData(QString text, QString detail = {})
        : text(std::move(text))
        , detail(std::move(detail))
    {
    }
    ErrorData(double value, double low = 0, double high = 0)
        : value(value)
        , low(low)
        , high(high)
    {
    }

    QString text;
    QString detail;
    double value = 0;
    double low = 0; // the range a value must lie in
    double high = 0;
};

// Base of every failure the program reports to the user.  Handlers let these
// escape; the handler guard turns them into the standard error box.
class AppError : public std::exception {
public:
    explicit AppError(ErrorKind kind, ErrorData data = {})
        : m_kind(kind)
        , m_data(std::move(data))
    {
    }

    ErrorKind kind() const { return m_kind; }
    const ErrorData& data() const { return m_data; }
    // The kind's name, for a log; never the words shown to the user.
    const char* what() const noexcept override;

private:
    ErrorKind m_kind;
    ErrorData m_data;
};

// The kind's name in a few words, as what() gives it.
const char* errorKindName(ErrorKind kind);

// A field text that is not a number.
class ConversionError : public AppError {
public:
    explicit ConversionError(const QString& text)
        : AppError(ErrorKind::NotANumber, {text})
    {
    }
    const QString& text() const { return data().text; }
};

} // namespace platform
