#include "ui/Registration.h"
#include "ui_Registration.h"

#include "colour/ColourError.h"
#include "numbers/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/HandlerGuard.h"
#include "platform/gui/PaintThreads.h"
#include "ui/ConditionChoice.h"
#include "ui/Contrast.h"
#include "ui/FigureCaptions.h"
#include "ui/InkBuild.h"
#include "ui/RegistrationReport.h"
#include "ui/RememberedSettings.h"
#include "ui/SavePath.h"
#include "ui/ScreenPlacement.h"
#include "ui/plots/FlatMap.h"
#include "ui/plots/PairSwatchPlot.h"
#include "ui/plots/RegistrationView.h"
#include "version/VersionInfo.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

namespace {

// The explanation's narrowest width, in average characters.
constexpr int HelpMinimumCharacters = 40;
// The least height a plot keeps side by side and stacked: below that its
// labels crowd, and the content scrolls instead.
using ui::PlotMinimumWidth;
constexpr int PlotMinimumHeight = 220;
constexpr int StackedPlotHeight = 300;

// A plate's effective coverage as the tint it prints: within 0..CoverageLimit,
// as the main window caps it, and none for a coverage that is not a number.
double tintOf(double effective)
{
    if (!(effective > 0))
        return 0;
    return std::min(effective, model::CoverageLimit);
}

} // namespace

RegistrationWindow::RegistrationWindow(QWidget* owner)
    : ui::ToolWindow(owner, Qt::Window)
    , m_ui(std::make_unique<Ui::RegistrationWindow>())
    , m_settings(ui::loadRegistrationSettings())
{
    m_ui->setupUi(this);
    platform::keepPaintThreads(); // before the plots are first painted
    captionFigures();
    listUnits();
    m_ui->RulingEdit->setText(ui::rulingText(m_settings, m_separators));
    m_ui->SigmaEdit->setText(ui::sigmaText(m_settings, m_separators));
    for (const model::DotShape shape : model::dotShapes()) {
        m_ui->ShapeCombo->addItem(model::dotShapeCaption(shape), QVariant::fromValue(int(shape)));
        m_ui->ShapeCombo->setItemData(m_ui->ShapeCombo->count() - 1, model::dotShapeDescription(shape),
                                      Qt::ToolTipRole);
    }
    m_ui->ShapeCombo->setCurrentIndex(m_ui->ShapeCombo->findData(int(m_settings.shape)));
    listInks();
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
    // The picture the saved PNG holds, to paste elsewhere; the window's
    // context menu (wherever a control has none of its own) offers both.
    m_copyPictureAction = new QAction(tr("Copy views as &image"), this);
    m_copyPictureAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_copyPictureAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_copyPictureAction);
    m_pictureActions.append(m_copyPictureAction);
    m_ui->FiguresBox->addAction(m_copyPictureAction);
    m_ui->ColourBox->addActions({m_copyAction, m_copyPictureAction});
    m_ui->ColourBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    offerViewImage(m_ui->MapView, QStringLiteral("map"));
    offerViewImage(m_ui->DistributionView, QStringLiteral("distribution"));
    offerViewImage(m_ui->ProfileView, QStringLiteral("profile"));

    showTintMessage(m_ui->Tint1MessageLbl, QString());
    showTintMessage(m_ui->Tint2MessageLbl, QString());
    enableSaving();
    colourMessages();
    arrangeFor(width());
    placeBeside(owner);

    connect(m_ui->RulingEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applyRuling);
    connect(m_ui->SigmaEdit, &QLineEdit::editingFinished, this, &RegistrationWindow::applySigma);
    connect(m_ui->RulingUnitCombo, &QComboBox::currentIndexChanged, this,
            &RegistrationWindow::applyRulingUnit);
    connect(m_ui->SigmaUnitCombo, &QComboBox::currentIndexChanged, this, &RegistrationWindow::applySigmaUnit);
    connect(m_ui->ShapeCombo, &QComboBox::currentIndexChanged, this, &RegistrationWindow::applyShape);
    connect(m_ui->Tint1Edit, &QLineEdit::editingFinished, this, &RegistrationWindow::applyTint1);
    connect(m_ui->Tint2Edit, &QLineEdit::editingFinished, this, &RegistrationWindow::applyTint2);
    connect(m_ui->Ink1Combo, &QComboBox::currentIndexChanged, this, &RegistrationWindow::applyInks);
    connect(m_ui->Ink2Combo, &QComboBox::currentIndexChanged, this, &RegistrationWindow::applyInks);
    connect(m_ui->MapKindCombo, &QComboBox::currentIndexChanged, this, &RegistrationWindow::applyMapKind);
    connect(m_conditions, &ui::ConditionChoice::chosen, this, &RegistrationWindow::useCondition);
    connect(m_ui->SaveReportBtn, &QPushButton::clicked, this, &RegistrationWindow::saveReport);
    connect(m_ui->SaveImageBtn, &QPushButton::clicked, this, &RegistrationWindow::saveImage);
    connect(m_ui->SaveCsvBtn, &QPushButton::clicked, this, &RegistrationWindow::saveCsv);
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_copyAction, &QAction::triggered, this, &RegistrationWindow::copyFigures);
    connect(m_copyPictureAction, &QAction::triggered, this, &RegistrationWindow::copyPicture);
}

void RegistrationWindow::offerViewImage(plots::PlotView* view, const QString& nameTag)
{
    auto* copy = new QAction(tr("&Copy image"), view);
    auto* save = new QAction(tr("&Save image…"), view);
    connect(copy, &QAction::triggered, this, [this, view] { copyViewImage(view); });
    connect(save, &QAction::triggered, this, [this, view, nameTag] { saveViewImage(view, nameTag); });
    view->addActions({copy, save});
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pictureActions << copy << save;
}

RegistrationWindow::~RegistrationWindow()
{
    // Destroying the children moves the focus out of a field, which would
    // report the edit as finished to a window that is already half gone.
    for (QLineEdit* field : {m_ui->RulingEdit, m_ui->SigmaEdit, m_ui->Tint1Edit, m_ui->Tint2Edit})
        disconnect(field, nullptr, this, nullptr);
}

void RegistrationWindow::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    const std::initializer_list<plots::RegistrationView*> views{m_ui->MapView, m_ui->DistributionView,
                                                                m_ui->ProfileView};
    for (plots::RegistrationView* view : views)
        view->setSeparators(separators);
    if (m_coverage)
        showTints();
}

void RegistrationWindow::followCalculation(const model::CoverageResult& result, const model::Plates& entries)
{
    platform::guarded([&] {
        m_coverage = result;
        m_entries = entries.empty() ? std::nullopt : std::optional<model::Plates>(entries);
        // Every calculation analyses its plates again, whatever was typed.
        m_tint1 = tintOf(result.effective.at(0));
        m_tint2 = tintOf(result.effective.at(1));
        m_tintsTyped = false;
        showTintMessage(m_ui->Tint1MessageLbl, QString());
        showTintMessage(m_ui->Tint2MessageLbl, QString());
        showTints();
        showComputedFor();
        analyse();
    });
}

void RegistrationWindow::listUnits()
{
    for (const model::RulingUnit unit :
         {model::RulingUnit::LinesPerInch, model::RulingUnit::LinesPerCentimetre})
        m_ui->RulingUnitCombo->addItem(model::rulingUnitSymbol(unit), QVariant::fromValue(int(unit)));
    for (const model::SigmaUnit unit : {model::SigmaUnit::Micrometres, model::SigmaUnit::Millimetres})
        m_ui->SigmaUnitCombo->addItem(model::sigmaUnitSymbol(unit), QVariant::fromValue(int(unit)));
    m_ui->RulingUnitCombo->setCurrentIndex(m_ui->RulingUnitCombo->findData(int(m_settings.rulingUnit)));
    m_ui->SigmaUnitCombo->setCurrentIndex(m_ui->SigmaUnitCombo->findData(int(m_settings.sigmaUnit)));
}

void RegistrationWindow::listInks()
{
    const auto [ink1, ink2] = ui::lastPlateInks();
    for (QComboBox* combo : {m_ui->Ink1Combo, m_ui->Ink2Combo}) {
        combo->addItem(tr("None (coverage only)"));
        for (int ink = 0; ink < colour::InkCount; ++ink)
            combo->addItem(plots::PairSwatchPlot::inkCaption(colour::Ink(ink)), ink);
    }
    m_ui->Ink1Combo->setCurrentIndex(ink1 ? int(*ink1) + 1 : 0);
    m_ui->Ink2Combo->setCurrentIndex(ink2 ? int(*ink2) + 1 : 0);
    m_ui->MapKindCombo->addItem(tr("Coverage"));
    m_ui->MapKindCombo->addItem(tr("Colour shift ΔE00"));
    m_ui->MapKindCombo->addItem(tr("Predicted colour"));
    // Listing the conditions reads no data set: Little CMS stays unloaded
    // until two inks ask for colour.
    m_conditions = new ui::ConditionChoice(m_ui->ConditionCombo, this);
}

std::optional<colour::Ink> RegistrationWindow::chosenInk(const QComboBox* combo) const
{
    const QVariant ink = combo->currentData();
    return ink.isValid() ? std::optional<colour::Ink>(colour::Ink(ink.toInt())) : std::nullopt;
}

void RegistrationWindow::applyInks()
{
    platform::guarded([this] {
        ui::storeLastPlateInks(chosenInk(m_ui->Ink1Combo), chosenInk(m_ui->Ink2Combo));
        if (!m_analysis)
            return;
        computeColour();
        showFigures();
    });
}

void RegistrationWindow::applyMapKind()
{
    platform::guarded([this] {
        if (m_analysis)
            showFigures();
    });
}

void RegistrationWindow::useCondition(const colour::Condition&)
{
    platform::guarded([this] {
        // Read on the next request for colour, which may be now.
        m_fitted.reset();
        if (!m_analysis)
            return;
        computeColour();
        showFigures();
    });
}

void RegistrationWindow::computeColour()
{
    m_colour.reset();
    const std::optional<colour::Ink> ink1 = chosenInk(m_ui->Ink1Combo);
    const std::optional<colour::Ink> ink2 = chosenInk(m_ui->Ink2Combo);
    if (!ink1 || !ink2) {
        showColourMessage(QString());
        return;
    }
    if (*ink1 == *ink2) {
        showColourMessage(tr("Choose two different inks: one ink on both plates prints no pair."));
        return;
    }
    const std::optional<colour::Condition> condition = m_conditions->current();
    try {
        if (!condition) {
            colour::ColourError none(colour::ColourError::Kind::NoConditions, {});
            none.folder = m_conditions->folder();
            throw none;
        }
        if (!m_fitted)
            m_fitted = ui::fittedCondition(*condition);
    } catch (const colour::ColourError& error) {
        showColourMessage(colourProblemText(error));
        return;
    }
    showColourMessage(QString());
    // The request the analysis was made for: the register error's weights
    // come from its ruling and σ.
    model::RegistrationRequest request;
    request.shape = m_analysis->shape;
    request.tint1 = m_analysis->tint1;
    request.tint2 = m_analysis->tint2;
    request.rulingLpi = m_settings.rulingLpi;
    request.sigmaMicrometres = m_settings.sigmaMicrometres;
    request.gridSize = m_analysis->gridSize;
    m_colour = std::make_shared<const colour::PairColour>(
        colour::pairColour(m_fitted->model, condition->name, *ink1, *ink2, request, *m_analysis));
}

void RegistrationWindow::showColourMessage(const QString& text)
{
    m_ui->ColourMessageLbl->setText(text);
    m_ui->ColourMessageLbl->setVisible(!text.isEmpty());
}

void RegistrationWindow::applyRuling()
{
    platform::guarded([this] {
        updateSetting(m_settings.rulingLpi,
                      ui::rulingFromField(m_ui->RulingEdit->text(), m_settings, m_separators),
                      m_ui->RulingMessageLbl,
                      tr("Enter the ruling as a number from %1.")
                          .arg(model::rulingRangeText(m_settings.rulingUnit, m_separators.decimal)));
    });
}

void RegistrationWindow::applySigma()
{
    platform::guarded([this] {
        updateSetting(m_settings.sigmaMicrometres,
                      ui::sigmaFromField(m_ui->SigmaEdit->text(), m_settings, m_separators),
                      m_ui->SigmaMessageLbl,
                      tr("Enter the register error as a number from %1; 0 is a perfect register.")
                          .arg(model::sigmaRangeText(m_settings.sigmaUnit, m_separators.decimal)));
    });
}

void RegistrationWindow::applyRulingUnit()
{
    platform::guarded([this] {
        m_settings.rulingUnit = model::RulingUnit(m_ui->RulingUnitCombo->currentData().toInt());
        showInUnit(m_ui->RulingEdit, ui::rulingText(m_settings, m_separators), m_ui->RulingMessageLbl);
    });
}

void RegistrationWindow::applySigmaUnit()
{
    platform::guarded([this] {
        m_settings.sigmaUnit = model::SigmaUnit(m_ui->SigmaUnitCombo->currentData().toInt());
        showInUnit(m_ui->SigmaEdit, ui::sigmaText(m_settings, m_separators), m_ui->SigmaMessageLbl);
    });
}

void RegistrationWindow::showInUnit(QLineEdit* field, const QString& text, QLabel* message)
{
    // The same value in the other unit, so the analysis stays as it is; a
    // text that could not be used gives way to the value analysed.
    ui::storeRegistrationSettings(m_settings);
    field->setText(text);
    message->clear();
    showComputedFor();
}

void RegistrationWindow::applyShape()
{
    platform::guarded([this] {
        const auto shape = model::DotShape(m_ui->ShapeCombo->currentData().toInt());
        if (shape == m_settings.shape)
            return;
        m_settings.shape = shape;
        ui::storeRegistrationSettings(m_settings);
        analyse();
    });
}

void RegistrationWindow::applyTint1()
{
    platform::guarded([this] { updateTint(m_tint1, m_ui->Tint1Edit, m_ui->Tint1MessageLbl); });
}

void RegistrationWindow::applyTint2()
{
    platform::guarded([this] { updateTint(m_tint2, m_ui->Tint2Edit, m_ui->Tint2MessageLbl); });
}

void RegistrationWindow::updateTint(double& tint, QLineEdit* field, QLabel* message)
{
    // The text as shown stands for the tint as analysed, which may have more
    // decimals than the field shows: leaving it untouched changes nothing.
    if (field->text() == platform::formatResult(tint, m_separators)) {
        showTintMessage(message, QString());
        showComputedFor();
        return;
    }
    const std::optional<double> value = ui::parseTint(field->text(), m_separators);
    showTintMessage(message, value ? QString() : tr("Enter the tint as a number from 0 to 100 percent."));
    showComputedFor();
    if (!value)
        return;
    tint = *value;
    m_tintsTyped = true;
    showTints();
    analyse();
}

void RegistrationWindow::showTintMessage(QLabel* message, const QString& text)
{
    // Under every field, so no field moves when one appears; only the views
    // below make room for it.
    message->setText(text);
    message->setVisible(!text.isEmpty());
}

void RegistrationWindow::showTints()
{
    // A field that holds what could not be used keeps it for the user to mend.
    if (m_ui->Tint1MessageLbl->text().isEmpty())
        m_ui->Tint1Edit->setText(platform::formatResult(m_tint1, m_separators));
    if (m_ui->Tint2MessageLbl->text().isEmpty())
        m_ui->Tint2Edit->setText(platform::formatResult(m_tint2, m_separators));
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
    const bool staleTints =
        !m_ui->Tint1MessageLbl->text().isEmpty() || !m_ui->Tint2MessageLbl->text().isEmpty();
    const bool stale =
        staleTints || !m_ui->RulingMessageLbl->text().isEmpty() || !m_ui->SigmaMessageLbl->text().isEmpty();
    // In the units the fields show.
    const QString ruling =
        ui::rulingText(m_settings, m_separators) + u' ' + model::rulingUnitSymbol(m_settings.rulingUnit);
    const QString sigma =
        ui::sigmaText(m_settings, m_separators) + u' ' + model::sigmaUnitSymbol(m_settings.sigmaUnit);
    QString text;
    if (staleTints)
        text = tr("Computed for tints of %1 % and %2 %, %3 and σ %4.")
                   .arg(platform::formatResult(m_tint1, m_separators),
                        platform::formatResult(m_tint2, m_separators), ruling, sigma);
    else if (stale)
        text = tr("Computed for %1 and σ %2.").arg(ruling, sigma);
    m_ui->ComputedForLbl->setText(text);
    m_ui->ComputedForLbl->setVisible(stale);
}

void RegistrationWindow::colourMessages()
{
    for (QLabel* message : {m_ui->RulingMessageLbl, m_ui->SigmaMessageLbl, m_ui->Tint1MessageLbl,
                            m_ui->Tint2MessageLbl, m_ui->ColourMessageLbl}) {
        QPalette palette = message->palette();
        palette.setColor(QPalette::WindowText,
                         ui::readableOn(ui::FieldMessageRed, ui::backgroundBehind(message)));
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

    // The swatches beside the colour figures where both fit.
    const int colourFigures = m_ui->ColourFiguresLayout->sizeHint().width();
    const bool colourStacked =
        room < m_ui->PairSwatchView->minimumSizeHint().width() * 2 + spacing + colourFigures;
    m_ui->ColourLayout->setDirection(colourStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);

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
    // Typed tints are no plates of the main window: its "Average" does not
    // describe them, and the analysis ranks the midpoint of its own extremes.
    const std::optional<double> average =
        m_tintsTyped ? std::nullopt : std::optional<double>(m_coverage->average);
    // An analysis that fails (FFTW missing, say) leaves none: the last one
    // was made for other settings and must not be saved under these.
    m_analysis.reset();
    enableSaving();
    m_analysis = std::make_shared<const model::RegistrationAnalysis>(
        model::analyseRegistration({m_settings.shape, m_tint1, m_tint2, average, m_settings.rulingLpi,
                                    m_settings.sigmaMicrometres, model::DefaultRegistrationGrid}));
    computeColour();
    enableSaving();
    showFigures();
}

void RegistrationWindow::enableSaving()
{
    for (QPushButton* button : {m_ui->SaveImageBtn, m_ui->SaveCsvBtn, m_ui->SaveReportBtn})
        button->setEnabled(m_analysis != nullptr);
    for (QAction* action : std::as_const(m_pictureActions))
        action->setEnabled(m_analysis != nullptr);
}

QVector<RegistrationWindow::FigureLabel> RegistrationWindow::figureLabels() const
{
    using model::Figure;
    // Down the first column, then down the second, as the layout places them.
    return {
        {Figure::RandomMean, m_ui->ExpectedLbl, m_ui->ExpectedCaptionLbl},
        {Figure::ShapeMinimum, m_ui->ShapeMinimumLbl, m_ui->ShapeMinimumCaptionLbl},
        {Figure::P5, m_ui->P5Lbl, m_ui->P5CaptionLbl},
        {Figure::P25, m_ui->P25Lbl, m_ui->P25CaptionLbl},
        {Figure::Median, m_ui->MedianLbl, m_ui->MedianCaptionLbl},
        {Figure::P75, m_ui->P75Lbl, m_ui->P75CaptionLbl},
        {Figure::P95, m_ui->P95Lbl, m_ui->P95CaptionLbl},
        {Figure::ShapeMaximum, m_ui->ShapeMaximumLbl, m_ui->ShapeMaximumCaptionLbl},
        // Typed tints rank the midpoint of the extremes instead of the main window's "Average".
        {m_tintsTyped ? Figure::ExtremesMidpointRank : Figure::MidpointRank, m_ui->MidpointRankLbl,
         m_ui->MidpointRankCaptionLbl},
        {Figure::GaussianMean, m_ui->SigmaMeanLbl, m_ui->SigmaMeanCaptionLbl},
        {Figure::GaussianP5, m_ui->SigmaP5Lbl, m_ui->SigmaP5CaptionLbl},
        {Figure::GaussianP95, m_ui->SigmaP95Lbl, m_ui->SigmaP95CaptionLbl},
        {Figure::Cell, m_ui->CellLbl, m_ui->CellCaptionLbl},
        // The pair's colour, there only with two inks chosen.
        {Figure::De00RandomMean, m_ui->DeltaEMeanLbl, m_ui->DeltaEMeanCaptionLbl},
        {Figure::De00RandomP95, m_ui->DeltaEP95Lbl, m_ui->DeltaEP95CaptionLbl},
        {Figure::De00Max, m_ui->DeltaEMaxLbl, m_ui->DeltaEMaxCaptionLbl},
        {Figure::De00GaussianMean, m_ui->DeltaESigmaMeanLbl, m_ui->DeltaESigmaMeanCaptionLbl},
        {Figure::De00GaussianP95, m_ui->DeltaESigmaP95Lbl, m_ui->DeltaESigmaP95CaptionLbl},
        {Figure::De00Rotated, m_ui->DeltaERotatedLbl, m_ui->DeltaERotatedCaptionLbl},
    };
}

void RegistrationWindow::captionFigures()
{
    for (const FigureLabel& label : figureLabels())
        label.caption->setText(ui::figureCaption(label.figure));
}

model::Figures RegistrationWindow::shownFigureValues() const
{
    model::Figures figures = ui::recordFigures(record());
    // A flat map has every offset at one coverage: the window ranks it in the middle.
    const model::Figure rank =
        m_tintsTyped ? model::Figure::ExtremesMidpointRank : model::Figure::MidpointRank;
    figures.add(rank, plots::shownMidpointRank(*m_analysis));
    return figures;
}

void RegistrationWindow::showFigures()
{
    const model::RegistrationAnalysis& a = *m_analysis;
    const auto formatResult = [this](double value) { return platform::formatResult(value, m_separators); };
    const ui::RegistrationRecord shown = record();
    const ui::ReferenceFigures reference = ui::referenceFigures(shown);
    const QString plates =
        (m_tintsTyped
             ? tr("Tints typed, %1 % and %2 %: over all offsets minimum %3, midpoint %4, maximum %5.")
         : reference.roundDotAverage
             ? tr("Plates at %1 % and %2 % effective coverage: with these dots minimum %3, maximum %5; the "
                  "main window's round-dot \"Average\" %4.")
             : tr("Plates at %1 % and %2 % effective coverage: minimum %3, \"Average\" %4, maximum %5."))
            .arg(formatResult(ui::analysedTints(shown).first), formatResult(ui::analysedTints(shown).second),
                 formatResult(reference.minimum), formatResult(reference.average),
                 formatResult(reference.maximum));
    // A narrow window cuts the line short; the tooltip keeps all of it.
    m_ui->PlatesLbl->setText(plates);
    m_ui->PlatesLbl->setToolTip(plates);
    const model::Figures figures = shownFigureValues();
    for (const FigureLabel& label : figureLabels()) {
        if (const model::FigureValue* value = figures.find(label.figure)) {
            label.value->setText(model::figureText(*value, m_separators));
            label.caption->setText(ui::figureCaption(label.figure, a.shape));
        }
    }
    // Saying that the main window's "Average" is of round dots makes the
    // caption longer than the others: it wraps rather than widen the figures
    // past a small screen, and the layout is arranged for its new size.
    if (m_ui->MidpointRankCaptionLbl->wordWrap() != reference.roundDotAverage) {
        m_ui->MidpointRankCaptionLbl->setWordWrap(reference.roundDotAverage);
        arrangeFor(width());
    }

    showColour();
    plots::RegistrationPlotData data{m_analysis,        reference.minimum, reference.average,
                                     reference.maximum, !m_tintsTyped,     reference.roundDotAverage};
    data.colour = m_colour;
    data.colourShift = m_ui->MapKindCombo->currentIndex() == 1;
    data.predictedColours = m_ui->MapKindCombo->currentIndex() == 2;
    m_ui->MapView->setData(data);
    m_ui->DistributionView->setData(data);
    m_ui->ProfileView->setData(data);
}

void RegistrationWindow::showColour()
{
    // The map can show the colour shift only while there is a colour.
    m_ui->MapKindCombo->setEnabled(m_colour != nullptr);
    m_ui->PairSwatchView->setColour(m_colour);
    if (m_ui->ColourBox->isHidden() == (m_colour != nullptr)) {
        m_ui->ColourBox->setVisible(m_colour != nullptr);
        arrangeFor(width());
    }
}

ui::RegistrationRecord RegistrationWindow::record() const
{
    return {*m_coverage, m_entries, m_settings, m_analysis, m_separators, m_tintsTyped, m_colour};
}

QVector<ui::FigureLine> RegistrationWindow::shownFigures() const
{
    // The figures the window shows, captioned as it captions them, in the
    // order it shows them: what is copied or printed is what is on screen.
    const model::Figures figures = shownFigureValues();
    QVector<ui::FigureLine> lines;
    for (const FigureLabel& label : figureLabels()) {
        if (const model::FigureValue* value = figures.find(label.figure))
            lines.append(ui::figureLine(*value, m_analysis->shape, m_separators));
    }
    return lines;
}

void RegistrationWindow::copyFigures()
{
    platform::guarded([this] {
        if (m_analysis)
            QGuiApplication::clipboard()->setText(ui::tabSeparatedFigures(
                ui::analysedInputs(record()) + shownFigures() + ui::pairColourLines(record())));
    });
}

void RegistrationWindow::saveAs(const QString& caption, const QString& extension, const QString& filter,
                                const std::function<QByteArray()>& contents, const QString& nameTag)
{
    if (!m_analysis)
        return;
    QString name = ui::proposedFileName(record(), extension);
    if (!nameTag.isEmpty())
        name.insert(name.size() - extension.size() - 1, u'-' + nameTag);
    const QString suggested = QDir(ui::lastSaveFolder()).filePath(name);
    const QString path = ui::chooseSavePath(this, caption, suggested, filter, extension);
    if (path.isEmpty())
        return;
    if (const std::optional<QString> failure = platform::saveFileContents(path, contents())) {
        platform::showErrorBox(tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), *failure));
        return;
    }
    ui::storeLastSaveFolder(QFileInfo(path).absolutePath());
}

namespace {

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QImage RegistrationWindow::picture(const QList<const plots::PlotView*>& views) const
{
    QList<const plots::Plot*> shown;
    for (const plots::PlotView* view : views)
        shown.append(&view->plot());
    return ui::viewsPicture(shown, ui::describedInputs(record()));
}

void RegistrationWindow::saveImage()
{
    platform::guarded([this] {
        saveAs(tr("Save the views as a picture"), QStringLiteral("png"), tr("PNG image (*.png)"), [this] {
            return pngBytes(picture({m_ui->MapView, m_ui->DistributionView, m_ui->ProfileView}));
        });
    });
}

void RegistrationWindow::copyPicture()
{
    platform::guarded([this] {
        if (m_analysis)
            QGuiApplication::clipboard()->setImage(
                picture({m_ui->MapView, m_ui->DistributionView, m_ui->ProfileView}));
    });
}

void RegistrationWindow::copyViewImage(const plots::PlotView* view)
{
    platform::guarded([this, view] {
        if (m_analysis)
            QGuiApplication::clipboard()->setImage(picture({view}));
    });
}

void RegistrationWindow::saveViewImage(const plots::PlotView* view, const QString& nameTag)
{
    platform::guarded([this, view, &nameTag] {
        saveAs(
            tr("Save the view as a picture"), QStringLiteral("png"), tr("PNG image (*.png)"),
            [this, view] { return pngBytes(picture({view})); }, nameTag);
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
            return ui::registrationReportPdf({record(), shownFigures() + ui::pairColourLines(record()),
                                              version ? version->toString() : QString(),
                                              QDate::currentDate()});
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
        const QSize room = ui::areaSize(screen->availableGeometry()).shrunkBy(ui::frameMargins(this));
        resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    ui::centreOnScreen(this, owner);
}
