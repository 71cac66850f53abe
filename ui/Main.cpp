#include "ui/Main.h"

#include "numbers/AppError.h"
#include "numbers/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/ErrorMessages.h"
#include "platform/HandlerGuard.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/InkBuild.h"
#include "ui/Registration.h"
#include "ui/ScreenPlacement.h"
#include "ui_Main.h"

#include <QPalette>

#include <array>

namespace {

std::unique_ptr<Ui::TMainFrm> loadLayout(TMainFrm* window)
{
    auto ui = std::make_unique<Ui::TMainFrm>();
    ui->setupUi(window); // no handler is connected yet, so loading fires none
    return ui;
}

// A swatch is a plain frame whose background is its fill colour; screen
// readers hear its grey level.
void paintSwatch(QWidget* swatch, std::uint32_t colour)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colour));
    swatch->setPalette(palette);
    const int level = qGray(colour);
    QString description = QStringLiteral("Grey level %1 of 255").arg(level);
    if (level == 255)
        description += QStringLiteral(", white");
    else if (level == 0)
        description += QStringLiteral(", black");
    swatch->setAccessibleDescription(description);
}

// Screen readers hear each result figure with what it is.
void nameResults(const Ui::TMainFrm& ui)
{
    const std::pair<QLabel*, QString> results[] = {{ui.MinCoverLbl, QStringLiteral("Minimum coverage")},
                                                   {ui.AvgCoverLbl, QStringLiteral("Average coverage")},
                                                   {ui.MaxCoverLbl, QStringLiteral("Maximum coverage")}};
    for (const auto& [label, name] : results)
        label->setAccessibleName(QStringLiteral("%1: %2 %").arg(name, label->text()));
}

constexpr std::uint32_t White = 0xFFFFFF;

// The swatches in the model's order.
std::array<QWidget*, model::Swatches::Count> swatches(const Ui::TMainFrm& ui)
{
    return {ui.Density1Shape, ui.Density2Shape, ui.DensityDotGain1Shape, ui.DensityDotGain2Shape, ui.MinShape,
            ui.AvgShape,      ui.MaxShape};
}

} // namespace

TMainFrm::TMainFrm(QWidget* parent)
    : QMainWindow(parent)
    , m_ui(loadLayout(this))
    , m_density1(*m_ui->Density1Edit)
    , m_dotGain1(*m_ui->DotGain1Edit)
    , m_density2(*m_ui->Density2Edit)
    , m_dotGain2(*m_ui->DotGain2Edit)
    , m_plate1(m_density1, m_dotGain1)
    , m_plate2(m_density2, m_dotGain2)
{
    // The window is not resizable.  It opens at its stored position (uic sets
    // only the size) where it fits the screen, else as near to it as fits.
    setFixedSize(width(), height() + menuBar()->sizeHint().height());
    ui::placeOnScreen(this, QPoint(413, 209));
    m_ui->Density1Edit->setFocus();
    m_ui->Density1Edit->selectAll();
    nameResults(*m_ui);
    paintSwatchesWhite();
    platform::guarded([this] { FormCreate(); });
    connectHandlers();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::connectHandlers()
{
    connect(m_ui->DotGain1Edit, &TNumEdit::textChanged, this, &TMainFrm::DotGain1EditChange);
    connect(m_ui->DotGain1Edit, &TNumEdit::exited, this, &TMainFrm::DotGain1EditExit);
    connect(m_ui->DotGain2Edit, &TNumEdit::textChanged, this, &TMainFrm::DotGainEdit2Change);
    connect(m_ui->DotGain2Edit, &TNumEdit::exited, this, &TMainFrm::DotGainEdit2Exit);
    connect(m_ui->Density1Edit, &TNumEdit::exited, this, &TMainFrm::Density1EditExit);
    connect(m_ui->Density2Edit, &TNumEdit::exited, this, &TMainFrm::Density2EditExit);
    connect(m_ui->CalculateBtn, &QPushButton::clicked, this, &TMainFrm::CalculateBtnClick);
    connect(m_ui->ResetBtn, &QPushButton::clicked, this, &TMainFrm::ResetBtnClick);
    connect(m_ui->Exit1, &QAction::triggered, this, &TMainFrm::Exit1Click);
    connect(m_ui->HelpMenu, &QAction::triggered, this, &TMainFrm::HelpMenuClick);
    connect(m_ui->AboutMenu, &QAction::triggered, this, &TMainFrm::AboutMenuClick);
    connect(m_ui->RegistrationMenu, &QAction::triggered, this, &TMainFrm::openRegistrationWindow);
    connect(m_ui->InkBuildMenu, &QAction::triggered, this, &TMainFrm::openInkBuildWindow);
    const auto* localeWatcher = new platform::LocaleWatcher(this);
    connect(localeWatcher, &platform::LocaleWatcher::separatorsChanged, this, &TMainFrm::setSeparators);
}

void TMainFrm::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    for (TNumEdit* field : {m_ui->Density1Edit, m_ui->DotGain1Edit, m_ui->Density2Edit, m_ui->DotGain2Edit})
        field->setSeparators(separators);
    if (m_registrationWindow)
        m_registrationWindow->setSeparators(separators);
    if (m_inkBuildWindow)
        m_inkBuildWindow->setSeparators(separators);
}

void TMainFrm::FormCreate()
{
    m_plate1.resetDensityLimit();
    m_plate2.resetDensityLimit();
}

// A dot gain's own check may cut its text, which raises this handler again,
// nested inside the first run.
void TMainFrm::DotGain1EditChange()
{
    platform::guarded([this] { VerifyDotGain1(); });
}

void TMainFrm::DotGain1EditExit()
{
    platform::guarded([this] { VerifyDotGain1(); });
}

void TMainFrm::DotGainEdit2Change()
{
    platform::guarded([this] { VerifyDotGain2(); });
}

void TMainFrm::DotGainEdit2Exit()
{
    platform::guarded([this] { VerifyDotGain2(); });
}

void TMainFrm::Density1EditExit()
{
    platform::guarded([this] { VerifyDensity1(); });
}

// Leaving density 2 checks the whole plate, dot gain first.
void TMainFrm::Density2EditExit()
{
    platform::guarded([this] { VerifyDotGain2(); });
}

void TMainFrm::CalculateBtnClick()
{
    platform::guarded([this] { InkDensityCalc(); });
}

model::PlateTexts TMainFrm::fieldTexts() const
{
    return {{m_ui->Density1Edit->text(), m_ui->DotGain1Edit->text()},
            {m_ui->Density2Edit->text(), m_ui->DotGain2Edit->text()}};
}

void TMainFrm::InkDensityCalc()
{
    // A failed radius is reported at once, before any failure of a later step.
    const auto reportRadiusFailure = [] {
        platform::ShowMessage(
            platform::errorMessage(platform::AppError(platform::ErrorKind::DotRadiusFailed)));
    };
    const model::CalculationOutcome outcome =
        model::Calculate(fieldTexts(), m_separators, reportRadiusFailure);
    // Nothing is written before every step has succeeded, so a failure leaves
    // the previous results standing; the handler guard shows it.
    if (outcome.failed())
        throw *outcome.error;
    const model::Calculation& calculation = *outcome.calculation;
    const model::CoverageResult& result = calculation.coverage;

    m_ui->MaxCoverLbl->setText(platform::formatResult(result.maximum, m_separators));
    m_ui->MinCoverLbl->setText(platform::formatResult(result.minimum, m_separators));
    m_ui->AvgCoverLbl->setText(platform::formatResult(result.average, m_separators));

    // A swatch's grey level can fail on its own (beyond the integer range),
    // leaving the figures written and the swatches after it as they were.
    const std::array<double, model::Swatches::Count> percentages = model::swatchPercentages(calculation);
    const std::array<QWidget*, model::Swatches::Count> shapes = swatches(*m_ui);
    for (int swatch = 0; swatch < model::Swatches::Count; ++swatch)
        paintSwatch(shapes[swatch], model::GetGreyColour(percentages[swatch]));
    nameResults(*m_ui);

    m_lastCalculation = result;
    m_lastEntries = calculation.inputs;
    emit coverageCalculated(result, m_lastEntries);
}

void TMainFrm::paintSwatchesWhite()
{
    for (QWidget* swatch : swatches(*m_ui))
        paintSwatch(swatch, White);
}

// Each density is written before its plate's dot gain, so the dot gain check
// that the write raises finds numbers in both fields of its plate.
void TMainFrm::ResetBtnClick()
{
    platform::guarded([this] {
        const auto& defaults = model::DefaultPlates;
        m_ui->Density1Edit->setText(platform::floatToText(defaults[0].density, m_separators));
        m_ui->Density2Edit->setText(platform::floatToText(defaults[1].density, m_separators));
        m_ui->DotGain1Edit->setText(platform::floatToText(defaults[0].dotGain, m_separators));
        m_ui->DotGain2Edit->setText(platform::floatToText(defaults[1].dotGain, m_separators));
        FormCreate();
        m_lastCalculation.reset();
        for (QLabel* result : {m_ui->MinCoverLbl, m_ui->MaxCoverLbl, m_ui->AvgCoverLbl})
            result->setText(QStringLiteral("0"));
        paintSwatchesWhite();
        nameResults(*m_ui);
    });
}

void TMainFrm::Exit1Click() { close(); }

void TMainFrm::HelpMenuClick()
{
    platform::guarded([this] { showHelpWindow(this); });
}

void TMainFrm::AboutMenuClick()
{
    platform::guarded([this] { showAboutBox(this); });
}

// Without results to analyse, the command first calculates as the Calculate
// button does; a calculation that fails shows its error and opens nothing.
void TMainFrm::openRegistrationWindow()
{
    platform::guarded([this] {
        if (!m_lastCalculation)
            InkDensityCalc(); // a failure raises, so nothing below runs
        // A window that is closing is hidden and about to be destroyed: it no
        // longer counts as open.
        if (m_registrationWindow && m_registrationWindow->isVisible()) {
            m_registrationWindow->raise();
            m_registrationWindow->activateWindow();
            return;
        }
        m_registrationWindow = new RegistrationWindow(this);
        m_registrationWindow->setSeparators(m_separators);
        connect(this, &TMainFrm::coverageCalculated, m_registrationWindow.data(),
                &RegistrationWindow::followCalculation);
        m_registrationWindow->followCalculation(*m_lastCalculation, m_lastEntries);
        m_registrationWindow->show();
    });
}

// The ink build window needs no calculation: it opens on the build last shown.
void TMainFrm::openInkBuildWindow()
{
    platform::guarded([this] {
        if (m_inkBuildWindow && m_inkBuildWindow->isVisible()) {
            m_inkBuildWindow->raise();
            m_inkBuildWindow->activateWindow();
            return;
        }
        m_inkBuildWindow = new InkBuildWindow(this);
        m_inkBuildWindow->setSeparators(m_separators);
        m_inkBuildWindow->show();
    });
}
