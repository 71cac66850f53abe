#pragma once

#include <QColor>
#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

class QLabel;

namespace Ui {
class TAboutBox;
}

// The modal About window: the program's picture, title and file version, and
// the support mail and web links.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);
    ~TAboutBox() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void EmailAddClick();
    void WebSiteLblClick();
    void showPicture();
    void fitColoursToBackground();

    std::unique_ptr<Ui::TAboutBox> m_ui;
    std::vector<std::pair<QLabel*, QColor>> m_layoutColours;
};

// Shows a new About window modally and frees it when it closes, also when
// showing it fails.
void showAboutBox(QWidget* owner);
