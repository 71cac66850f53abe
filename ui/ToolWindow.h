#pragma once

#include <QWidget>

namespace ui {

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
};

} // namespace ui
