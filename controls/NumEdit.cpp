#include "controls/NumEdit.h"

#include "numbers/FloatErrors.h"
#include "numbers/NumberText.h"
#include "platform/HandlerGuard.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

namespace {

// The character a key press types, decided the way the line edit itself
// decides whether to insert a key's text: one printable character, and not a
// Control or Control+Shift combination (those are short cuts such as paste).
// Backspace, Enter and the like carry no printable character and never reach
// the key-press handler.
std::optional<QChar> typedCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || !text.front().isPrint())
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return std::nullopt;
    return text.front();
}

// Alt or Meta with a key is a menu mnemonic or a short cut, never typing.  A
// character composed with AltGr (ISO Level 3 shift) still types: X11 reports
// that key as Qt::GroupSwitchModifier, other platforms as Control with Alt.
bool isMnemonicKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (modifiers & Qt::GroupSwitchModifier)
        return false;
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    return (modifiers & altGr) != altGr;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent)
    : QLineEdit(parent)
{
    OnKeyPress = [this](QChar& key) { FilterKey(key); };
    writeText(QStringLiteral("0"));
    setAllowDec(true);
    setAllowNeg(true);
}

long double TNumEdit::eValue() const { return platform::textToFloat(text(), m_separators); }

void TNumEdit::setEValue(long double value)
{
    if (m_allowDec)
        writeText(platform::floatToText(value, m_separators));
    else
        writeText(QString::number(platform::roundHalfEven(value)));
}

std::int32_t TNumEdit::iValue() const { return platform::textToInt(text()); }

void TNumEdit::setIValue(std::int32_t value)
{
    if (!m_allowDec)
        writeText(QString::number(value));
}

void TNumEdit::setMinValue(long double value)
{
    m_minValue = value;
    if (eValue() < value && value < m_maxValue)
        setEValue(value);
}

void TNumEdit::setMaxValue(long double value)
{
    m_maxValue = value;
    if (eValue() > value && value > m_minValue)
        setEValue(value);
}

void TNumEdit::FilterKey(QChar& key)
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        const QChar separator = m_separators.decimal;
        key = m_allowDec && !text().contains(separator) ? separator : QChar();
    } else if (key == QLatin1Char('-')) {
        if (m_allowNeg) {
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            setEValue(-eValue());
            // A removed minus sign moves the caret left, an added one right;
            // the rewritten text is read back, so a value rounded to 0 counts
            // as "added".
            const int moved = eValue() > 0 ? start - 1 : start + 1;
            setCursorPosition(qBound(0, moved, static_cast<int>(text().size())));
        }
        key = QChar();
    }
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QChar> typed = typedCharacter(*event);
    if (typed && isMnemonicKey(*event)) {
        // Left to the window: no menu takes it, so nothing happens.
        event->ignore();
        return;
    }
    if (!typed || !OnKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    QChar key = *typed;
    bool filtered = false;
    platform::guarded([&] {
        OnKeyPress(key);
        filtered = true;
    });
    if (!filtered || key.isNull()) {
        event->accept(); // swallowed: nothing is typed
        return;
    }
    if (key == *typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The replacement goes through the line edit's own typing, so selection,
    // overwrite mode, read-only and undo behave as for any typed key.
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(key),
                       event->isAutoRepeat(), event->count(), event->device());
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
        return;
    // Qt makes the new control the focus widget before this field hears that
    // it lost the focus; a popup, the menu bar or another window leave none
    // of this window's controls there.
    const QWidget* next = QApplication::focusWidget();
    if (next && next != this && next->window() == window())
        emit exited();
}

double TNumEdit::eValueProperty() const { return platform::toDouble(eValue()); }

double TNumEdit::minValueProperty() const { return platform::toDouble(m_minValue); }

double TNumEdit::maxValueProperty() const { return platform::toDouble(m_maxValue); }

void TNumEdit::writeText(const QString& text)
{
    // Writing the text the field already holds is no change: it must not raise
    // the change event, and the caret and the undo history stay as they are.
    if (text != this->text())
        setText(text);
}
