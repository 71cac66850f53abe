/*
 * Routes the window's events to the subclass hooks: closing marks the window for deletion before
 * the base handler hides it, a bare Escape closes it, and palette, style, font or size changes
 * recolour or rearrange the content before the base handler runs.
 */
#include "ui/ToolWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>

namespace ui {

void ToolWindow::closeEvent(QCloseEvent* event)
{
    // Hidden now, destroyed once the current event is done.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(event);
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape with any modifier held falls through to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        colourMessages();
    else if (event->type() == QEvent::FontChange)
        arrangeFor(width());
    QWidget::changeEvent(event);
}

void ToolWindow::resizeEvent(QResizeEvent* event)
{
    arrangeFor(width());
    QWidget::resizeEvent(event);
}

} // namespace ui
