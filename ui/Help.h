#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCloseEvent;

namespace Ui {
class THelpFrm;
}

// The modeless help window: a fixed text that the user can read, select and
// copy but not change, and an OK button that closes the window.  It is a
// top-level window of its own, owned by the window that opened it, and frees
// itself when closed.
class THelpFrm : public QWidget {
    Q_OBJECT

public:
    explicit THelpFrm(QWidget* owner = nullptr);
    ~THelpFrm() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Memo1Change();
    void BitBtn1Click();

private:
    void FormCreate();
    void FormClose();

    std::unique_ptr<Ui::THelpFrm> m_ui;
    // The help text as the memo held it when the window was created, in the
    // form the memo reports it (QPlainTextEdit::toPlainText: lines joined by "\n").
    QString m_savedHelpText;
};

// The one help window, or null once it is destroyed.
extern QPointer<THelpFrm> HelpFrm;

// The Help command: brings the help window to the front and activates it when
// there is one (its text, scroll position and place stay as they are);
// otherwise creates one owned by owner, stores it in HelpFrm and shows it.
void showHelpWindow(QWidget* owner);
