/*
 * Takes the first character of the system locale's decimal and group separators. The watcher reads
 * them again each time the application gets a locale change and reports them through its signal.
 */
#include "numbers/Separators.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace platform {

namespace {

QChar firstOr(const QString& text, char fallback)
{
    return text.isEmpty() ? QChar(QLatin1Char(fallback)) : text.front();
}

} // namespace

Separators systemSeparators()
{
    const QLocale locale = QLocale::system();
    return {firstOr(locale.decimalPoint(), '.'), firstOr(locale.groupSeparator(), ',')};
}

LocaleWatcher::LocaleWatcher(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        emit separatorsChanged(systemSeparators());
    // Hands the event on instead of consuming it, so other objects still get the locale change.
    return QObject::eventFilter(watched, event);
}

} // namespace platform
