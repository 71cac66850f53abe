#include "ui/ToolWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace ui {

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // Hidden now, destroyed once the current event is done.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(event);
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ui
