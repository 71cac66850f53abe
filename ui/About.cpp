#include "ui/About.h"

#include "platform/AppError.h"
#include "platform/BuildSettings.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/UrlOpener.h"
#include "platform/VersionInfo.h"
#include "resources/Pictures.h"
#include "ui_About.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TAboutBox>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    m_ui->EmailAdd->setText(platform::supportEmail());
    m_ui->WebSiteLbl->setText(platform::webAddress());
    for (QLabel* link : {m_ui->EmailAdd, m_ui->WebSiteLbl}) {
        link->adjustSize();
        link->installEventFilter(this);
    }
    showPicture();
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    platform::guarded([this] { FormCreate(); });
    m_ui->BitBtn1->setFocus();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate()
{
    m_ui->Product->setText(platform::applicationTitle());
    m_ui->Product->adjustSize(); // keeps its left edge
    // A file without a readable version block fails here: the error box shows
    // and the version keeps its placeholder.
    const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
    if (!version)
        throw platform::AppError(QStringLiteral("The version information of this program cannot be read"));
    m_ui->Version->setText(version->toString());
}

// The picture is decoded when the window is made, never at start-up.  A
// picture that cannot be decoded leaves the frame empty.
void TAboutBox::showPicture()
{
    const QImage picture = resources::aboutPicture();
    if (!picture.isNull())
        m_ui->ProgramIcon->setPixmap(QPixmap::fromImage(picture));
}

// The two link lines are plain labels that act on a click.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_ui->EmailAdd)
            platform::guarded([this] { EmailAddClick(); });
        else if (watched == m_ui->WebSiteLbl)
            platform::guarded([this] { WebSiteLblClick(); });
    }
    return QDialog::eventFilter(watched, event);
}

// There is no cancel button: Escape does nothing.
void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The address and title go in as they are; the subject keeps its leading blank.
void TAboutBox::EmailAddClick()
{
    platform::openAddress(QStringLiteral("mailto:") + platform::supportEmail() + QStringLiteral("?Subject= ")
                          + platform::applicationTitle() + QStringLiteral("&Body="));
}

void TAboutBox::WebSiteLblClick() { platform::openAddress(m_ui->WebSiteLbl->text()); }

void showAboutBox(QWidget* owner)
{
    const std::unique_ptr<TAboutBox> box(new TAboutBox(owner));
    box->exec();
}
