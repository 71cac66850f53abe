#include "ui/About.h"

#include "controls/LinkLabel.h"
#include "ui/Contrast.h"
#include "ui/ScreenPlacement.h"

#include "numbers/AppError.h"
#include "platform/BuildSettings.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/gui/UrlOpener.h"
#include "resources/Pictures.h"
#include "ui_About.h"
#include "version/VersionInfo.h"

#include <QKeyEvent>

#include <optional>

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TAboutBox>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    ui::centreOnScreen(this, owner);
    m_ui->EmailAdd->setText(platform::supportEmail());
    m_ui->WebSiteLbl->setText(platform::webAddress());
    for (QLabel* link : {m_ui->EmailAdd, m_ui->WebSiteLbl})
        link->adjustSize();
    // The layout's colours for the maroon line and the navy links, kept before
    // they are fitted to the palette's background.
    for (QLabel* coloured : std::initializer_list<QLabel*>{m_ui->Comments, m_ui->EmailAdd, m_ui->WebSiteLbl})
        m_layoutColours.push_back({coloured, coloured->palette().color(QPalette::WindowText)});
    fitColoursToBackground();
    showPicture();
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->EmailAdd, &LinkLabel::activated, this,
            [this] { platform::guarded([this] { EmailAddClick(); }); });
    connect(m_ui->WebSiteLbl, &LinkLabel::activated, this,
            [this] { platform::guarded([this] { WebSiteLblClick(); }); });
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
        throw platform::AppError(platform::ErrorKind::VersionUnreadable);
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

void TAboutBox::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        fitColoursToBackground();
}

// The layout's colours read on a light face; on a dark one they are lightened
// in the same hue until they read again.
void TAboutBox::fitColoursToBackground()
{
    for (const auto& [label, colour] : m_layoutColours) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ui::readableOn(colour, ui::backgroundBehind(label)));
        label->setPalette(palette);
    }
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
// When nothing can open it, the user is shown the address to copy.
void TAboutBox::EmailAddClick()
{
    if (!platform::openAddress(QStringLiteral("mailto:") + platform::supportEmail()
                               + QStringLiteral("?Subject= ") + platform::applicationTitle()
                               + QStringLiteral("&Body=")))
        platform::showAddressNotOpened(platform::supportEmail());
}

void TAboutBox::WebSiteLblClick()
{
    const QString address = m_ui->WebSiteLbl->text();
    if (!platform::openAddress(address))
        platform::showAddressNotOpened(address);
}

void showAboutBox(QWidget* owner)
{
    const std::unique_ptr<TAboutBox> box(new TAboutBox(owner));
    box->exec();
}
