#include "numbers/Separators.h"

#include <QEvent>
#include <QLocale>

namespace platform {

namespace {

Separators& current()
{
    static Separators separators = systemSeparators();
    return separators;
}

QChar firstOr(const QString& text, char fallback)
{
    return text.isEmpty() ? QChar(QLatin1Char(fallback)) : text.front();
}

} // namespace

Separators currentSeparators() { return current(); }

void setCurrentSeparators(Separators separators) { current() = separators; }

Separators systemSeparators()
{
    const QLocale locale = QLocale::system();
    return {firstOr(locale.decimalPoint(), '.'), firstOr(locale.groupSeparator(), ',')};
}

LocaleWatcher::LocaleWatcher(QObject* parent)
    : QObject(parent)
{
    setCurrentSeparators(systemSeparators());
}

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        setCurrentSeparators(systemSeparators());
    return QObject::eventFilter(watched, event);
}

ScopedSeparators::ScopedSeparators(Separators separators)
    : m_previous(currentSeparators())
{
    setCurrentSeparators(separators);
}

ScopedSeparators::~ScopedSeparators() { setCurrentSeparators(m_previous); }

} // namespace platform
