#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// The red of a message under a field, where the window's background lets it
// read.
inline constexpr QColor FieldMessageRed{0xb0, 0x00, 0x20};
// The narrowest a plot is shown beside the fields or the other plots before
// the plots stack: below that its labels crowd.
inline constexpr int PlotMinimumWidth = 240;

// A top-level window the main window opens beside itself (the registration
// analysis, the ink build): read and left like a dialog, Escape closes it,
// and closing frees it once the current event is done, so the next opening
// builds it afresh.
class ToolWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A new palette or style recolours the messages; a new font or width
    // arranges the content again.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The messages under the fields in colours that read on the palette.
    // Empty here, so that nothing is asked of a window half destroyed.
    virtual void colourMessages() {}
    // The content laid out for the window's width.
    virtual void arrangeFor(int /*width*/) {}
};

} // namespace ui
