#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

// Records the message boxes the code under test would show, in order, as
// "error: <text>" and "message: <text>", instead of opening modal boxes.  A
// question to replace a file is recorded as "replace: <path>" and answered
// from `replaceAnswers`, in order; with none left it is answered "No".
class RecordingDialogs : public platform::DialogPresenter {
public:
    RecordingDialogs()
        : m_scope(*this)
    {
    }

    void showErrorBox(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    void showMessage(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    void showAddressNotOpened(const QString& address) override
    {
        shown << QStringLiteral("address not opened: ") + address;
    }
    bool askToReplace(const QString& path) override
    {
        shown << QStringLiteral("replace: ") + path;
        return !replaceAnswers.isEmpty() && replaceAnswers.takeFirst();
    }

    // Returns what was shown since the last call and forgets it.
    QStringList take() { return std::exchange(shown, {}); }

    QStringList shown;
    QList<bool> replaceAnswers;

private:
    platform::ScopedDialogPresenter m_scope;
};
