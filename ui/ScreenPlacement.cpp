#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {

int fitAxis(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

QRect availableAround(const QRect& frame, const QWidget* window)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : frame;
}

// A window system frames a window only once it is shown, so the frame it was
// placed with may have been an estimate.  This watches the window until the
// real frame is known (the window is moved into it or activated), puts the
// window back on the screen if it now reaches over the edge, and goes.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* window)
        : QObject(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }

    static QString name() { return QStringLiteral("FrameWatch"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Show && type != QEvent::WindowActivate)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const QWindow* handle = window->windowHandle();
        const bool framed = handle && handle->isVisible() && !handle->frameMargins().isNull();
        if (!framed && type != QEvent::WindowActivate)
            return false;
        window->removeEventFilter(this);
        deleteLater();
        if (framed)
            keepOnScreen(window);
        return false;
    }
};

void moveFrameOnScreen(QWidget* window, const QRect& frame)
{
    const QRect fitted = fitInto(frame, availableAround(frame, window));
    window->move(fitted.topLeft());
    if (!window->isVisible() && !window->findChild<QObject*>(FrameWatch::name(), Qt::FindDirectChildrenOnly))
        new FrameWatch(window);
}

} // namespace

QRect fitInto(const QRect& frame, const QRect& available)
{
    return QRect(QPoint(fitAxis(frame.x(), frame.width(), available.x(), available.width()),
                        fitAxis(frame.y(), frame.height(), available.y(), available.height())),
                 frame.size());
}

QMargins frameMargins(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && handle->isVisible()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    for (const QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other->isVisible() && other->type() != Qt::Popup && other->type() != Qt::ToolTip) {
            const QMargins margins = other->frameMargins();
            if (!margins.isNull())
                return margins;
        }
    }
    return {};
}

void placeOnScreen(QWidget* window, const QPoint& framePosition)
{
    moveFrameOnScreen(window, QRect(framePosition, window->size().grownBy(frameMargins(window))));
}

void centreOnScreen(QWidget* window, const QWidget* owner)
{
    QRect client(QPoint(), window->size());
    if (owner)
        client.moveCenter(owner->window()->geometry().center());
    else if (const QScreen* screen = window->screen())
        client.moveCenter(screen->availableGeometry().center());
    moveFrameOnScreen(window, client.marginsAdded(frameMargins(window)));
}

void keepOnScreen(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect fitted = fitInto(frame, availableAround(frame, window));
    if (fitted != frame)
        window->move(fitted.topLeft());
}

} // namespace ui
