#include "ui/Help.h"
#include "ui_Help.h"

#include "platform/HandlerGuard.h"
#include "ui/ScreenPlacement.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

QPointer<THelpFrm> HelpFrm;

THelpFrm::THelpFrm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::THelpFrm>())
{
    m_ui->setupUi(this);

    // Qt makes a parented top-level window transient for its parent, which
    // keeps it above the main window on some platforms.  The help window is a
    // window of its own that the main window may cover; the parent only owns it.
    // Without a transient parent it would also count as a main window of the
    // application, and an open help window would keep the program running
    // after the main window closed.
    winId();
    windowHandle()->setTransientParent(nullptr);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui::centreOnScreen(this, owner);
    m_ui->BitBtn1->setFocus();

    connect(m_ui->Memo1, &QPlainTextEdit::textChanged, this, &THelpFrm::Memo1Change);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &THelpFrm::BitBtn1Click);

    FormCreate();
}

THelpFrm::~THelpFrm() = default;

void THelpFrm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void THelpFrm::FormCreate()
{
    platform::guarded([this] { m_savedHelpText = m_ui->Memo1->toPlainText(); });
}

void THelpFrm::Memo1Change()
{
    platform::guarded([this] {
        // Putting the text back raises this handler once more; that run finds
        // the saved text in place and writes nothing, so the restore ends there.
        QPlainTextEdit* memo = m_ui->Memo1;
        if (memo->toPlainText() == m_savedHelpText)
            return;
        // Keep the view where the user was reading; a full rewrite would jump
        // back to the top.
        const int scrollValue = memo->verticalScrollBar()->value();
        const int caretPosition = memo->textCursor().position();
        memo->setPlainText(m_savedHelpText);
        QTextCursor caret = memo->textCursor();
        caret.setPosition(std::min(caretPosition, int(m_savedHelpText.size())));
        memo->setTextCursor(caret);
        memo->verticalScrollBar()->setValue(scrollValue);
    });
}

void THelpFrm::BitBtn1Click()
{
    platform::guarded([this] { close(); });
}

void THelpFrm::FormClose()
{
    // A closed help window is gone for good: hidden now, and destroyed once the
    // current event is done, so that Help then makes a fresh one.
    platform::guarded([this] { setAttribute(Qt::WA_DeleteOnClose); });
}

void showHelpWindow(QWidget* owner)
{
    // A window that is closing is hidden and about to be destroyed: it no
    // longer counts as open.
    if (HelpFrm && HelpFrm->isVisible()) {
        HelpFrm->raise();
        HelpFrm->activateWindow();
        return;
    }
    HelpFrm = new THelpFrm(owner);
    HelpFrm->show();
}
