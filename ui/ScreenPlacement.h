#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Where a top-level window opens: at its stored or centred place when its
// whole frame fits the available area of the screen there, otherwise moved the
// least distance that makes it fit.  Placement never changes its size; only a
// resizable window whose real frame turns out larger than the screen shrinks.
namespace ui {

// `frame` moved the least distance that puts it inside `available`.  Along an
// axis where it is larger than the area, its top or left edge (the title bar
// and the menu) goes to the area's.
// Any geometry is taken, also one whose span an int cannot hold; where the
// moved frame would reach past the int range it ends at the range's end.
QRect fitInto(const QRect& frame, const QRect& available);

// The area's width and height, none below 0 and none above INT_MAX, where
// QRect::size() would overflow for a screen a display scale of 0 has made.
QSize areaSize(const QRect& area);

// The window's frame around its client area: the real one once the window
// system has framed it, before that as wide as the frame of another shown
// window of the program, else none.
QMargins frameMargins(const QWidget* window);

// Puts the window's frame at `framePosition` (as QWidget::move does), or as
// near to it as keeps the whole frame on the screen there.
void placeOnScreen(QWidget* window, const QPoint& framePosition);

// Puts the window's client area at the centre of `owner`'s window (of the
// screen when there is none), or as near to it as keeps the whole frame on the
// screen.
void centreOnScreen(QWidget* window, const QWidget* owner);

// Moves a shown window back onto its screen when its real frame turned out
// larger than the estimate it was placed with; a resizable window too large
// for the screen in its real frame is made smaller until the frame fits.
// Returns whether it had to move or shrink the window.
bool keepOnScreen(QWidget* window);

} // namespace ui
