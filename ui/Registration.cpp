#include "ui/Registration.h"
#include "ui_Registration.h"

#include "numbers/AppError.h"
#include "platform/Dialogs.h"
#include "platform/gui/FileDialogs.h"
#include "numbers/FloatErrors.h"
#include "platform/HandlerGuard.h"
#include "numbers/NumberText.h"
#include "ui/ScreenPlacement.h"

#include <QCloseEvent>
#include <QDir>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

// Numbers in the CSV file are for other programs: a point as the decimal
// separator whatever the locale, so that the comma can separate the fields.
QString csvNumber(double value, int decimals = 6) { return QString::number(value, 'f', decimals); }

} // namespace

RegistrationWindow::RegistrationWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_ui(std::make_unique<Ui::RegistrationWindow>())
{
    m_ui->setupUi(this);
    // Owned by the main window, but a window of its own: not kept above the
    // main window, and not keeping the program running once that one closes.
    winId();
    windowHandle()->setTransientParent(nullptr);
    setAttribute(Qt::WA_QuitOnClose, false);
    placeBeside(owner);

    connect(m_ui->RulingEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applyRuling);
    connect(m_ui->SigmaEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applySigma);
    connect(m_ui->SaveImageBtn, &QPushButton::clicked, this, &RegistrationWindow::saveImage);
    connect(m_ui->SaveCsvBtn, &QPushButton::clicked, this, &RegistrationWindow::saveCsv);
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, &QWidget::close);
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

void RegistrationWindow::followCalculation(const model::CoverageResult& result)
{
    platform::guarded([this, &result] {
        m_coverage = result;
        analyse();
    });
}

void RegistrationWindow::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    const std::initializer_list<plots::PlotView*> views{m_ui->MapView, m_ui->DistributionView,
                                                        m_ui->ProfileView};
    for (plots::PlotView* view : views)
        view->setSeparators(separators);
}

std::optional<double> RegistrationWindow::readPositive(QLineEdit* field, QLabel* message,
                                                     const QString& complaint, bool cellMustStayFinite) const
{
    std::optional<double> value;
    try {
        const double number = platform::toDouble(platform::textToFloat(field->text(), m_separators));
        if (number > 0 && std::isfinite(number) && (!cellMustStayFinite || std::isfinite(25400.0 / number)))
            value = number;
    } catch (const platform::AppError&) {
        // Not a number, or beyond what a double holds: the same complaint.
    }
    message->setText(value ? QString() : complaint);
    return value;
}

void RegistrationWindow::applyRuling()
{
    platform::guarded([this] {
        updateSetting(m_ruling,
                      readPositive(m_ui->RulingEdit, m_ui->RulingMessageLbl,
                                   tr("Enter the ruling as a positive number of lines per inch."), true));
    });
}

void RegistrationWindow::applySigma()
{
    platform::guarded([this] {
        updateSetting(m_sigma,
                      readPositive(m_ui->SigmaEdit, m_ui->SigmaMessageLbl,
                                   tr("Enter the register error as a positive number of micrometres."),
                                   false));
    });
}

void RegistrationWindow::updateSetting(double& setting, std::optional<double> value)
{
    // An unusable entry keeps the last good value; the same value again
    // spares a fresh analysis.
    if (!value || *value == setting)
        return;
    setting = *value;
    analyse();
}

void RegistrationWindow::analyse()
{
    if (!m_coverage)
        return;
    m_analysis = std::make_shared<const model::RegistrationAnalysis>(model::analyseRegistration(
        m_coverage->effective1, m_coverage->effective2, m_coverage->average, m_ruling, m_sigma));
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
    m_ui->MidpointRankLbl->setText(QString::number(a.midpointRank));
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

void RegistrationWindow::saveImage()
{
    platform::guarded([this] {
        const QString path = platform::saveFileName(this, tr("Save the views as a picture"),
                                                    QDir::home().filePath(QStringLiteral("registration.png")),
                                                    tr("PNG image (*.png)"));
        if (path.isEmpty())
            return;
        if (!m_ui->ViewsPanel->grab().save(path, "PNG"))
            platform::showErrorBox(tr("Cannot write the picture to %1").arg(QDir::toNativeSeparators(path)));
    });
}

void RegistrationWindow::saveCsv()
{
    platform::guarded([this] {
        if (!m_analysis)
            return;
        const QString path = platform::saveFileName(this, tr("Save the figures and the map"),
                                                    QDir::home().filePath(QStringLiteral("registration.csv")),
                                                    tr("CSV file (*.csv)"));
        if (path.isEmpty())
            return;
        // Written beside the target and renamed over it only when complete, so
        // a failed save leaves an existing file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(csvText().toUtf8()) < 0
            || !file.commit()) {
            platform::showErrorBox(
                tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        }
    });
}

QString RegistrationWindow::csvText() const
{
    const model::RegistrationAnalysis& a = *m_analysis;
    QString text;
    const int n = a.gridSize;
    text.reserve(64 * 40 + n * n * 9);
    const std::initializer_list<std::pair<const char*, double>> figures{
        {"effective coverage 1 (%)", m_coverage->effective1},
        {"effective coverage 2 (%)", m_coverage->effective2},
        {"minimum (%)", m_coverage->minimum},
        {"average, midpoint (%)", m_coverage->average},
        {"maximum (%)", m_coverage->maximum},
        {"screen ruling (lpi)", m_ruling},
        {"register error sigma (um)", m_sigma},
        {"cell (um)", a.cellMicrometres},
        {"expected coverage, mean (%)", a.exactMean},
        {"5th percentile (%)", a.p5},
        {"25th percentile (%)", a.p25},
        {"median (%)", a.median},
        {"75th percentile (%)", a.p75},
        {"95th percentile (%)", a.p95},
        {"percentile of the average", double(a.midpointRank)},
        {"mean with sigma (%)", a.gaussianMean},
        {"5th percentile with sigma (%)", a.gaussianP5},
        {"95th percentile with sigma (%)", a.gaussianP95},
    };
    text += QStringLiteral("figure,value\n");
    for (const auto& [name, value] : figures)
        text += QLatin1String(name) + QLatin1Char(',') + csvNumber(value) + QLatin1Char('\n');

    // The map: one row per offset down, one column per offset across, in micrometres.
    text += QStringLiteral("\ncoverage (%) by offset down (rows) and across (columns) in um");
    for (int i = 0; i < n; ++i)
        text += QLatin1Char(',') + csvNumber(a.cellMicrometres * i / n, 3);
    text += QLatin1Char('\n');
    for (int j = 0; j < n; ++j) {
        text += csvNumber(a.cellMicrometres * j / n, 3);
        const double* row = a.map.data() + std::size_t(j) * n;
        for (int i = 0; i < n; ++i)
            text += QLatin1Char(',') + csvNumber(row[i], 4);
        text += QLatin1Char('\n');
    }
    return text;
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
