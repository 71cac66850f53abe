#pragma once

#include <QChar>
#include <QObject>

namespace platform {

// The user's regional number separators.  They travel as values: whoever
// converts or formats a number is handed the ones to use.
struct Separators {
    QChar decimal = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');

    friend bool operator==(Separators a, Separators b)
    {
        return a.decimal == b.decimal && a.thousands == b.thousands;
    }
    friend bool operator!=(Separators a, Separators b) { return !(a == b); }
};

// "." and ",", whatever the user's settings: numbers for other programs.
inline constexpr Separators PointSeparators{};

// The first characters of the system locale's separators, "." and "," where
// the locale gives none.
Separators systemSeparators();

// Reports the system separators, read again, whenever the application
// announces a change of the regional settings (QEvent::LocaleChange to any of
// its objects).  It watches the application from construction on.
class LocaleWatcher : public QObject {
    Q_OBJECT
public:
    explicit LocaleWatcher(QObject* parent = nullptr);

signals:
    void separatorsChanged(platform::Separators separators);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
