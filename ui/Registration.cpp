#include "ui/Registration.h"
#include "ui_Registration.h"

#include "numbers/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/HandlerGuard.h"
#include "platform/gui/FileDialogs.h"
#include "ui/Contrast.h"
#include "ui/RegistrationReport.h"
#include "ui/ScreenPlacement.h"
#include "ui/plots/FlatMap.h"
#include "version/VersionInfo.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

namespace {

// The red of a message under a field where the background lets it read.
const QColor MessageRed{0xb0, 0x00, 0x20};

// The explanation's narrowest width, in average characters.
constexpr int HelpMinimumCharacters = 40;
// The narrowest a plot is shown beside the others before they are stacked,
// and the least height it keeps side by side and stacked: below that its
// labels crowd, and the content scrolls instead.
constexpr int PlotMinimumWidth = 240;
constexpr int PlotMinimumHeight = 220;
constexpr int StackedPlotHeight = 300;

} // namespace

RegistrationWindow::RegistrationWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_ui(std::make_unique<Ui::RegistrationWindow>())
    , m_settings(ui::loadRegistrationSettings())
{
    m_ui->setupUi(this);
    m_ui->RulingEdit->setText(platform::floatToText(m_settings.rulingLpi, m_separators));
    m_ui->SigmaEdit->setText(platform::floatToText(m_settings.sigmaMicrometres, m_separators));
    // Owned by the main window, but a window of its own: not kept above the
    // main window, and not keeping the program running once that one closes.
    winId();
    windowHandle()->setTransientParent(nullptr);
    setAttribute(Qt::WA_QuitOnClose, false);

    m_copyAction = new QAction(tr("&Copy figures"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_copyAction);
    m_ui->FiguresBox->addAction(m_copyAction);
    m_ui->FiguresBox->setContextMenuPolicy(Qt::ActionsContextMenu);

    colourMessages();
    arrangeFor(width());
    placeBeside(owner);

    connect(m_ui->RulingEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applyRuling);
    connect(m_ui->SigmaEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applySigma);
    connect(m_ui->SaveReportBtn, &QPushButton::clicked, this, &RegistrationWindow::saveReport);
    connect(m_ui->SaveImageBtn, &QPushButton::clicked, this, &RegistrationWindow::saveImage);
    connect(m_ui->SaveCsvBtn, &QPushButton::clicked, this, &RegistrationWindow::saveCsv);
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_copyAction, &QAction::triggered, this, &RegistrationWindow::copyFigures);
}

RegistrationWindow::~RegistrationWindow()
{
    // Destroying the children moves the focus out of a field, which would
    // report the edit as finished to a window that is already half gone.
    for (QLineEdit* field : {m_ui->RulingEdit, m_ui->SigmaEdit})
        disconnect(field, nullptr, this, nullptr);
}

void RegistrationWindow::closeEvent(QCloseEvent* event)
{
    // Hidden now, destroyed once the current event is done.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget::closeEvent(event);
}

void RegistrationWindow::keyPressEvent(QKeyEvent* event)
{
    // A window of its own, but read and left like a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegistrationWindow::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    const std::initializer_list<plots::PlotView*> views{m_ui->MapView, m_ui->DistributionView,
                                                        m_ui->ProfileView};
    for (plots::PlotView* view : views)
        view->setSeparators(separators);
}

void RegistrationWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        colourMessages();
    else if (event->type() == QEvent::FontChange)
        arrangeFor(width());
    QWidget::changeEvent(event);
}

void RegistrationWindow::resizeEvent(QResizeEvent* event)
{
    arrangeFor(width());
    QWidget::resizeEvent(event);
}

void RegistrationWindow::followCalculation(const model::CoverageResult& result,
                                           const std::optional<model::PlateValues>& entries)
{
    platform::guarded([&] {
        m_coverage = result;
        m_entries = entries;
        analyse();
    });
}

void RegistrationWindow::applyRuling()
{
    platform::guarded([this] {
        updateSetting(m_settings.rulingLpi,
                      ui::parseRuling(m_ui->RulingEdit->text(), m_separators),
                      m_ui->RulingMessageLbl, tr("Enter the ruling as a positive number of lines per inch."));
    });
}

void RegistrationWindow::applySigma()
{
    platform::guarded([this] {
        updateSetting(m_settings.sigmaMicrometres,
                      ui::parseSigma(m_ui->SigmaEdit->text(), m_separators),
                      m_ui->SigmaMessageLbl,
                      tr("Enter the register error as a positive number of micrometres."));
    });
}

void RegistrationWindow::updateSetting(double& setting, std::optional<double> value, QLabel* message,
                                       const QString& complaint)
{
    message->setText(value ? QString() : complaint);
    showComputedFor();
    // An unusable entry keeps the last good value; the same value again
    // spares a fresh analysis.
    if (!value || *value == setting)
        return;
    setting = *value;
    ui::storeRegistrationSettings(m_settings);
    showComputedFor();
    analyse();
}

void RegistrationWindow::showComputedFor()
{
    // While a field holds what could not be used, the figures are still those
    // of the last good values: say which.
    const bool stale = !m_ui->RulingMessageLbl->text().isEmpty() || !m_ui->SigmaMessageLbl->text().isEmpty();
    m_ui->ComputedForLbl->setText(stale ? tr("Computed for %1 lpi and σ %2 µm.")
                                              .arg(platform::floatToText(m_settings.rulingLpi, m_separators),
                                                   platform::floatToText(m_settings.sigmaMicrometres, m_separators))
                                        : QString());
    m_ui->ComputedForLbl->setVisible(stale);
}

void RegistrationWindow::colourMessages()
{
    for (QLabel* message : {m_ui->RulingMessageLbl, m_ui->SigmaMessageLbl}) {
        QPalette palette = message->palette();
        palette.setColor(QPalette::WindowText, ui::readableOn(MessageRed, ui::backgroundBehind(message)));
        message->setPalette(palette);
    }
}

void RegistrationWindow::arrangeFor(int width)
{
    const QFontMetrics metrics(font());
    const QMargins margins = layout()->contentsMargins();
    const int room = width - margins.left() - margins.right();
    const int spacing = std::max(0, m_ui->LowerLayout->spacing());
    const int helpMinimum = metrics.averageCharWidth() * HelpMinimumCharacters;

    const bool plotsStacked = room < 3 * PlotMinimumWidth + 2 * std::max(0, m_ui->ViewsLayout->spacing());
    m_ui->ViewsLayout->setDirection(plotsStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QWidget* view : {static_cast<QWidget*>(m_ui->MapView), static_cast<QWidget*>(m_ui->DistributionView),
                          static_cast<QWidget*>(m_ui->ProfileView)})
        view->setMinimumHeight(plotsStacked ? StackedPlotHeight : PlotMinimumHeight);

    const bool lowerStacked = room < m_ui->FiguresBox->sizeHint().width() + spacing + helpMinimum;
    m_ui->LowerLayout->setDirection(lowerStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    QTextBrowser* help = m_ui->RegistrationHelp;
    if (lowerStacked) {
        // Full width under the figures, as tall as its text at that width.
        help->setMinimumWidth(0);
        // Measured on a copy: the browser keeps its own document at its
        // current width until its next layout.
        const std::unique_ptr<QTextDocument> document(help->document()->clone());
        document->setTextWidth(std::max(helpMinimum, room - 2 * help->frameWidth()));
        help->setMinimumHeight(int(document->size().height()) + 2 * help->frameWidth() + 4);
    } else {
        help->setMinimumWidth(helpMinimum);
        help->setMinimumHeight(40);
    }
}

void RegistrationWindow::analyse()
{
    if (!m_coverage)
        return;
    m_analysis = std::make_shared<const model::RegistrationAnalysis>(
        model::analyseRegistration(m_coverage->effective1, m_coverage->effective2, m_coverage->average,
                                   m_settings.rulingLpi, m_settings.sigmaMicrometres));
    showFigures();
}

void RegistrationWindow::showFigures()
{
    const model::RegistrationAnalysis& a = *m_analysis;
    const auto formatResult = [this](double value) { return platform::formatResult(value, m_separators); };
    const QString plates =
        tr("Plates at %1 % and %2 % effective coverage: minimum %3, \"Average\" %4, maximum %5.")
            .arg(formatResult(m_coverage->effective1), formatResult(m_coverage->effective2),
                 formatResult(m_coverage->minimum), formatResult(m_coverage->average),
                 formatResult(m_coverage->maximum));
    // A narrow window cuts the line short; the tooltip keeps all of it.
    m_ui->PlatesLbl->setText(plates);
    m_ui->PlatesLbl->setToolTip(plates);
    m_ui->ExpectedLbl->setText(formatResult(a.exactMean));
    m_ui->P5Lbl->setText(formatResult(a.p5));
    m_ui->P25Lbl->setText(formatResult(a.p25));
    m_ui->MedianLbl->setText(formatResult(a.median));
    m_ui->P75Lbl->setText(formatResult(a.p75));
    m_ui->P95Lbl->setText(formatResult(a.p95));
    m_ui->MidpointRankLbl->setText(QString::number(plots::shownMidpointRank(a)));
    m_ui->SigmaMeanLbl->setText(formatResult(a.gaussianMean));
    m_ui->SigmaP5Lbl->setText(formatResult(a.gaussianP5));
    m_ui->SigmaP95Lbl->setText(formatResult(a.gaussianP95));
    m_ui->CellLbl->setText(formatResult(a.cellMicrometres));

    const plots::RegistrationPlotData data{m_analysis, m_coverage->minimum, m_coverage->average,
                                           m_coverage->maximum};
    m_ui->MapView->setData(data);
    m_ui->DistributionView->setData(data);
    m_ui->ProfileView->setData(data);
}

ui::RegistrationRecord RegistrationWindow::record() const
{
    return {*m_coverage, m_entries, m_settings, m_analysis, m_separators};
}

QVector<ui::FigureLine> RegistrationWindow::shownFigures() const
{
    // Read off the figures' grid, each caption beside its value, so what is
    // copied or printed is what the window shows.
    QVector<ui::FigureLine> figures;
    const QGridLayout* grid = m_ui->FiguresLayout;
    for (int column : {0, 3}) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QLayoutItem* captionItem = grid->itemAtPosition(row, column);
            const QLayoutItem* valueItem = grid->itemAtPosition(row, column + 1);
            const auto* caption = captionItem ? qobject_cast<const QLabel*>(captionItem->widget()) : nullptr;
            const auto* value = valueItem ? qobject_cast<const QLabel*>(valueItem->widget()) : nullptr;
            if (!caption || !value || caption == value)
                continue;
            QString name = caption->text();
            name.remove(QLatin1Char('&'));
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            figures.append({name, value->text()});
        }
    }
    return figures;
}

void RegistrationWindow::copyFigures()
{
    platform::guarded([this] {
        if (m_analysis)
            QGuiApplication::clipboard()->setText(ui::tabSeparatedFigures(shownFigures()));
    });
}

void RegistrationWindow::saveAs(const QString& caption, const QString& extension, const QString& filter,
                                const std::function<QByteArray()>& contents)
{
    if (!m_analysis)
        return;
    const QString suggested = QDir(ui::lastSaveFolder()).filePath(ui::proposedFileName(record(), extension));
    const QString answer = platform::saveFileName(this, caption, suggested, filter);
    if (answer.isEmpty())
        return;
    const QString path = ui::withExtension(answer, extension);
    if (const std::optional<QString> failure = platform::saveFileContents(path, contents())) {
        platform::showErrorBox(tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), *failure));
        return;
    }
    ui::storeLastSaveFolder(QFileInfo(path).absolutePath());
}

void RegistrationWindow::saveImage()
{
    platform::guarded([this] {
        saveAs(tr("Save the views as a picture"), QStringLiteral("png"), tr("PNG image (*.png)"), [this] {
            const QImage picture =
                ui::viewsPicture(m_ui->ViewsPanel, {m_ui->MapView, m_ui->DistributionView, m_ui->ProfileView},
                                 ui::describedInputs(record()));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return bytes;
        });
    });
}

void RegistrationWindow::saveCsv()
{
    platform::guarded([this] {
        saveAs(tr("Save the figures and the map"), QStringLiteral("csv"), tr("CSV file (*.csv)"),
               [this] { return ui::registrationCsv(record()).toUtf8(); });
    });
}

void RegistrationWindow::saveReport()
{
    platform::guarded([this] {
        saveAs(tr("Save a report"), QStringLiteral("pdf"), tr("PDF document (*.pdf)"), [this] {
            const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
            return ui::registrationReportPdf(
                {record(), shownFigures(), version ? version->toString() : QString(), QDate::currentDate()});
        });
    });
}

void RegistrationWindow::placeBeside(const QWidget* owner)
{
    // The window's own size where the screen has room, else as large as the
    // available area leaves for it inside its frame, then centred on the owner
    // with the whole frame on the screen.
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (screen) {
        const QSize room = screen->availableGeometry().size().shrunkBy(ui::frameMargins(this));
        resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    ui::centreOnScreen(this, owner);
}
