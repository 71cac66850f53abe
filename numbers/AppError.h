#pragma once

#include <QString>

#include <exception>

namespace platform {

// Base of every failure the program reports to the user.  Handlers let these
// escape; the handler guard turns them into the standard error box.
class AppError : public std::exception {
public:
    explicit AppError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A field text that is not a number.
class ConversionError : public AppError {
public:
    using AppError::AppError;
};

} // namespace platform
