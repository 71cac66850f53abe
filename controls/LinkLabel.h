#pragma once

#include <QLabel>

// A label that stands for an address: a left click on it, or the press action
// of assistive technology, emits activated().  A click counts as a button's
// does: the left press begins on the label and the release ends inside it, so
// pressing on the address and dragging away opens nothing.  On screen it is a plain label
// (its colour comes from its window); screen readers meet it as a link named
// by its text.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
