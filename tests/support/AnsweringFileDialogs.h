#pragma once

#include "platform/gui/FileDialogs.h"

#include <QStringList>

#include <utility>

// Answers the code under test's save dialogs with the paths queued in
// `answers`, in order, and records each dialog's caption in `asked` and the
// path it proposed in `suggested`.  A dialog
// with no answer queued is answered as cancelled and recorded as unexpected.
class AnsweringFileDialogs : public platform::FileDialogs {
public:
    AnsweringFileDialogs()
        : m_scope(*this)
    {
    }

    QString saveFileName(QWidget*, const QString& caption, const QString& suggestedName,
                         const QString&) override
    {
        asked << caption;
        suggested << suggestedName;
        if (answers.isEmpty()) {
            unexpected << caption;
            return {};
        }
        return answers.takeFirst();
    }

    // An open dialog takes the next of `openAnswers` (empty: cancelled).
    QString openFileName(QWidget*, const QString& caption, const QString&) override
    {
        asked << caption;
        if (openAnswers.isEmpty()) {
            unexpected << caption;
            return {};
        }
        return openAnswers.takeFirst();
    }

    QStringList answers;
    QStringList openAnswers;
    QStringList asked;
    QStringList suggested;
    QStringList unexpected;

private:
    platform::ScopedFileDialogs m_scope;
};
