#pragma once

#include <QChar>
#include <QObject>

namespace platform {

// The user's regional number separators.  Every conversion, every formatted
// result and the numeric field's key filter use the values current at that
// moment.
struct Separators {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
};

Separators currentSeparators();
void setCurrentSeparators(Separators separators);

// The first characters of the system locale's separators, "." and "," where
// the locale gives none.
Separators systemSeparators();

// Re-reads the system separators whenever the application announces a change
// of the regional settings (QEvent::LocaleChange).  Install it on the
// application object at start-up.
class LocaleWatcher : public QObject {
    Q_OBJECT
public:
    explicit LocaleWatcher(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sets the separators for its lifetime and puts back the previous ones;
// lets tests pin a locale.
class ScopedSeparators {
public:
    explicit ScopedSeparators(Separators separators);
    ~ScopedSeparators();
    ScopedSeparators(const ScopedSeparators&) = delete;
    ScopedSeparators& operator=(const ScopedSeparators&) = delete;

private:
    Separators m_previous;
};

} // namespace platform
