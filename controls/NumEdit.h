#pragma once

#include "numbers/Separators.h"

#include <QLineEdit>

#include <cstdint>
#include <functional>

// A single-line edit with a numeric face.  The text is the only store of the
// value: eValue and iValue convert it on every read and rewrite it on every
// write.  Typing is not restricted to digits; a text that is not a number
// surfaces as platform::ConversionError when the value is read.  A key held
// with Alt or Meta types nothing (it belongs to the menus), while a character
// composed with AltGr types like any other.
//
// textChanged is the change event: it fires once, synchronously, for every
// effective change of the text, and never for a write of an equal text.
// exited() is the exit event.  Slots connected to either must run their body
// in platform::guarded.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    // Declared in the order the .ui layouts set them in when they load (uic
    // keeps the file's order): the value first, then the options and the
    // bounds, which act on the value already there.
    Q_PROPERTY(double eValue READ eValueProperty WRITE setEValueProperty)
    Q_PROPERTY(int iValue READ iValue WRITE setIValue)
    Q_PROPERTY(bool AllowDec READ AllowDec WRITE setAllowDec)
    Q_PROPERTY(bool AllowNeg READ AllowNeg WRITE setAllowNeg)
    Q_PROPERTY(double MinValue READ minValueProperty WRITE setMinValueProperty)
    Q_PROPERTY(double MaxValue READ maxValueProperty WRITE setMaxValueProperty)

public:
    // Receives the character of every typed key; it may replace it, or swallow
    // it by setting it to the null character.
    using KeyPressHandler = std::function<void(QChar& key)>;

    explicit TNumEdit(QWidget* parent = nullptr);

    long double eValue() const;
    // With decimals allowed, the general text form; otherwise the integer
    // nearest to value, ties to even.
    void setEValue(long double value);

    std::int32_t iValue() const;
    // Does nothing while decimals are allowed.
    void setIValue(std::int32_t value);

    bool AllowDec() const { return m_allowDec; }
    void setAllowDec(bool allow) { m_allowDec = allow; }
    bool AllowNeg() const { return m_allowNeg; }
    void setAllowNeg(bool allow) { m_allowNeg = allow; }

    // The bounds are not enforced while typing; writing one pulls the value in
    // when it lies outside and the bounds still leave room.  Both read eValue
    // after storing the bound, so they throw on a text that is not a number.
    long double MinValue() const { return m_minValue; }
    void setMinValue(long double value);
    long double MaxValue() const { return m_maxValue; }
    void setMaxValue(long double value);

    // The separators the text is read and written with and the key filter
    // types; the system's until the owner hands others.
    platform::Separators separators() const { return m_separators; }
    void setSeparators(platform::Separators separators) { m_separators = separators; }

    // Installed as FilterKey by the constructor; assigning another handler
    // replaces the filter.
    KeyPressHandler OnKeyPress;

    // "," and "." type the locale decimal separator once; "-" flips the sign of
    // the value.  Every other key passes unchanged.
    void FilterKey(QChar& key);

signals:
    // The focus moved from this field to another control of the same window.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double eValueProperty() const;
    void setEValueProperty(double value) { setEValue(value); }
    double minValueProperty() const;
    void setMinValueProperty(double value) { setMinValue(value); }
    double maxValueProperty() const;
    void setMaxValueProperty(double value) { setMaxValue(value); }

    void writeText(const QString& text);

    platform::Separators m_separators = platform::systemSeparators();
    bool m_allowDec = false;
    bool m_allowNeg = false;
    long double m_maxValue = 0;
    long double m_minValue = 0;
};
