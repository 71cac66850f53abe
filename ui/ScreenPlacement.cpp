#include "ui/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

// Spans and sums in 64 bits: with a display scale of 0 or "nan" the screen
// reaches from INT_MIN to -1 or from 0 to INT_MAX, one pixel more than an int
// counts, and a window placed on it sits at INT_MIN.
qint64 span(int first, int last) { return qint64(last) - first + 1; }

int saturated(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The rectangle from `topLeft` of `size`, its far edges held to the int range.
QRect rectAt(const QPoint& topLeft, const QSize& size)
{
    return QRect(topLeft, QPoint(saturated(qint64(topLeft.x()) + size.width() - 1),
                                 saturated(qint64(topLeft.y()) + size.height() - 1)));
}

// `client` with the frame's margins around it, held to the int range.
QRect framed(const QRect& client, const QMargins& margins)
{
    return QRect(QPoint(saturated(qint64(client.left()) - margins.left()),
                        saturated(qint64(client.top()) - margins.top())),
                 QPoint(saturated(qint64(client.right()) + margins.right()),
                        saturated(qint64(client.bottom()) + margins.bottom())));
}

QSize grown(const QSize& size, const QMargins& margins)
{
    return QSize(saturated(qint64(size.width()) + margins.left() + margins.right()),
                 saturated(qint64(size.height()) + margins.top() + margins.bottom()));
}

// The new first pixel along one axis of the line first..last in the area's.
int fitAxis(int first, int last, int areaFirst, int areaLast)
{
    const qint64 length = span(first, last);
    if (length >= span(areaFirst, areaLast))
        return areaFirst;
    return saturated(std::clamp<qint64>(first, areaFirst, qint64(areaLast) - length + 1));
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
// real frame is known, puts the window back on the screen if it now reaches
// over the edge, and goes.  The frame may become known after the window is
// activated (the window manager answers in its own time), so only a frame
// ends the watch; a window that is never framed (no window manager) needs no
// correction and keeps the idle watch.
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
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            break;
        default:
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        const QWindow* handle = window->windowHandle();
        if (!handle || !handle->isVisible() || handle->frameMargins().isNull())
            return false;
        // A window manager still busy framing the window may undo a move made
        // meanwhile; the watch stays until the frame is seen on the screen.
        if (!keepOnScreen(window) || ++m_corrections == MaxCorrections) {
            window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    static constexpr int MaxCorrections = 5; // a window manager that insists wins
    int m_corrections = 0;
};

// Puts the frame's top left corner at `framePosition`.  QWidget::move means the
// frame only while the window has no native window yet; a window made earlier
// (to set its transient parent, say) would get its client area there, with the
// title bar above it, or be placed by the window manager as it likes.  Asking
// the native window for the frame position covers both.
void moveFrameTo(QWidget* window, const QPoint& framePosition)
{
    window->move(framePosition);
    if (QWindow* handle = window->windowHandle(); handle && !window->isVisible())
        handle->setFramePosition(framePosition);
}

void moveFrameOnScreen(QWidget* window, const QRect& frame)
{
    const QRect fitted = fitInto(frame, availableAround(frame, window));
    moveFrameTo(window, fitted.topLeft());
    if (!window->isVisible() && !window->findChild<QObject*>(FrameWatch::name(), Qt::FindDirectChildrenOnly))
        new FrameWatch(window);
}

} // namespace

QRect fitInto(const QRect& frame, const QRect& available)
{
    const QPoint topLeft(fitAxis(frame.left(), frame.right(), available.left(), available.right()),
                         fitAxis(frame.top(), frame.bottom(), available.top(), available.bottom()));
    // The frame keeps its size as far as an int reaches from its new corner.
    const QPoint bottomRight(saturated(topLeft.x() + span(frame.left(), frame.right()) - 1),
                             saturated(topLeft.y() + span(frame.top(), frame.bottom()) - 1));
    return QRect(topLeft, bottomRight);
}

QSize areaSize(const QRect& area)
{
    return QSize(saturated(std::max<qint64>(0, span(area.left(), area.right()))),
                 saturated(std::max<qint64>(0, span(area.top(), area.bottom()))));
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
    moveFrameOnScreen(window, rectAt(framePosition, grown(window->size(), frameMargins(window))));
}

void centreOnScreen(QWidget* window, const QWidget* owner)
{
    QRect client(QPoint(), window->size());
    if (owner)
        client.moveCenter(owner->window()->geometry().center());
    else if (const QScreen* screen = window->screen())
        client.moveCenter(screen->availableGeometry().center());
    moveFrameOnScreen(window, framed(client, frameMargins(window)));
}

bool keepOnScreen(QWidget* window)
{
    // QWidget's own idea of the frame may still be the one from before the
    // window was framed; the native window knows the real one.
    // Sums held to the int range: a display scale of 0 or "nan" puts the
    // window at the range's ends.
    const QMargins margins = frameMargins(window);
    const QRect client = window->geometry();
    const QRect frame = framed(client, margins);
    const QRect available = availableAround(frame, window);
    // A window that may be resized and whose real frame came out larger than
    // the one it was sized for gives up the difference, so that the whole
    // frame fits; a fixed one keeps its size and shows its title bar.
    QSize size = areaSize(client);
    if (window->minimumSize() != window->maximumSize()) {
        const QSize excess = (grown(size, margins) - areaSize(available)).expandedTo(QSize(0, 0));
        size = (size - excess).expandedTo(window->minimumSize());
    }
    const QRect fitted = fitInto(rectAt(frame.topLeft(), grown(size, margins)), available);
    const QRect placed = rectAt(QPoint(saturated(qint64(fitted.left()) + margins.left()),
                                       saturated(qint64(fitted.top()) + margins.top())),
                                size);
    if (placed == client)
        return false;
    window->setGeometry(placed);
    return true;
}

} // namespace ui
