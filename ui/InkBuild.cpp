/*
 * Runs the ink build window: the user types four tone percentages and an optional tac limit and
 * picks a print condition, and the window shows the predicted swatch's figures, three plots, and a
 * warning when the build's tac exceeds the limit. A chosen condition goes through useCondition,
 * which fetches the shared fitted model and then calls readBuild; every tone edit also calls
 * readBuild, which parses the fields and predicts m_swatch. m_fitted and m_swatch are the shared
 * state: figures, plots, copying and the PDF report all read them, and they show dashes or stay
 * disabled while there is no swatch. The window also restacks its layout by width and places
 * itself on the owner's screen.
 */
#include "ui/InkBuild.h"

#include "colour/ColourError.h"
#include "numbers/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/HandlerGuard.h"
#include "platform/gui/PaintThreads.h"
#include "ui/ConditionChoice.h"
#include "ui/Contrast.h"
#include "ui/InkBuildReport.h"
#include "ui/RememberedSettings.h"
#include "ui/SavePath.h"
#include "ui/ScreenPlacement.h"
#include "ui/plots/InkBuildViews.h"
#include "ui_InkBuild.h"
#include "version/VersionInfo.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace {

using ui::PlotMinimumWidth;

// Windows narrower than the fields and a plot beside them stack the plots
// under the fields, each at least this tall.
constexpr int StackedInkPlotHeight = 220;

// A percentage as typed: digits with at most two decimals after the locale's
// separator.  The range is checked on the number.
bool twoDecimals(const QString& text, platform::Separators separators)
{
    // Optional sign, any digits, then optionally the escaped decimal separator with up to two
    // digits, with blanks allowed around; with "," as separator "12,5" passes and "12,505" does
    // not.
    const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?\\d*(%1\\d{0,2})?\\s*$")
                                         .arg(QRegularExpression::escape(separators.decimal)));
    return pattern.match(text).hasMatch();
}

// A value within 0 to high, or none when the pattern fails, the text does not convert, or the
// number lies outside the range.
std::optional<double> percent(const QString& text, platform::Separators separators, double high)
{
    if (!twoDecimals(text, separators))
        return std::nullopt;
    // Text the pattern lets through but textToFloat rejects ends up as none through the caught
    // AppError.
    try {
        const double value = double(platform::textToFloat(text, separators));
        if (value >= 0 && value <= high)
            return value + 0.0; // "-0" is 0
    } catch (const platform::AppError&) {
    }
    return std::nullopt;
}

} // namespace

// One translated sentence per ColourError kind, with paths in the platform's separators; a kind
// the switch does not name falls back to the exception's own text.
QString colourProblemText(const colour::ColourError& error)
{
    using Kind = colour::ColourError::Kind;
    const QString file = QDir::toNativeSeparators(error.file());
    switch (error.kind()) {
    case Kind::LibraryMissing:
        return InkBuildWindow::tr("Colour needs the Little CMS 2 library, which cannot be loaded (%1). "
                                  "Install the package liblcms2-2 (apt install liblcms2-2) and open this "
                                  "window again.")
            .arg(error.detail());
    case Kind::NoConditions:
        return InkBuildWindow::tr("No print condition was found in %1. Install the package icc-profiles-free "
                                  "(apt install icc-profiles-free), or choose “Other file…” to open a "
                                  "characterisation data set.")
            .arg(QDir::toNativeSeparators(error.folder));
    case Kind::UnknownCondition:
        return InkBuildWindow::tr("The print condition %1 was not found.").arg(file);
    case Kind::Unreadable:
        return InkBuildWindow::tr("%1 is not a characterisation data set (CGATS/IT8 text). %2")
            .arg(file, error.detail());
    case Kind::MissingField:
        return InkBuildWindow::tr("%1 lacks the field %2.").arg(file, error.detail());
    case Kind::NotANumber:
        return InkBuildWindow::tr("%1, data row %2: %3 is not a number.")
            .arg(file)
            .arg(error.row())
            .arg(error.detail());
    case Kind::OutOfRange:
        return InkBuildWindow::tr("%1, data row %2: %3 is outside 0 to 100.")
            .arg(file)
            .arg(error.row())
            .arg(error.detail());
    case Kind::NegativeXyz:
        return InkBuildWindow::tr("%1, data row %2: %3 is negative.")
            .arg(file)
            .arg(error.row())
            .arg(error.detail());
    case Kind::ImpossibleLab:
        return InkBuildWindow::tr("%1, data row %2: LAB_L, LAB_A and LAB_B describe no real colour.")
            .arg(file)
            .arg(error.row());
    case Kind::NoPaperWhite:
        return InkBuildWindow::tr("%1 has no paper white (a patch with C, M, Y and K at 0).").arg(file);
    case Kind::MissingSolids:
        return InkBuildWindow::tr("%1 has no solid patch for %2.").arg(file, error.detail());
    }
    return QString::fromUtf8(error.what());
}

InkBuildWindow::InkBuildWindow(QWidget* owner)
    : ui::ToolWindow(owner, Qt::Window)
    , m_ui(std::make_unique<Ui::InkBuildWindow>())
    , m_tacLimit(ui::lastTacLimit())
{
    m_ui->setupUi(this);
    platform::keepPaintThreads(); // before the plots are first painted
    // Owned by the main window, but a window of its own: not kept above the
    // main window, and not keeping the program running once that one closes.
    winId();
    windowHandle()->setTransientParent(nullptr);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The fields get their initial text before their signals are connected, and the copy action
    // exists before the first condition is shown, because showFigures enables or disables it.
    setUpFields();
    setUpCopying();
    connect(m_ui->SaveReportBtn, &QPushButton::clicked, this, &InkBuildWindow::saveReport);
    connect(m_ui->CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    colourMessages();
    // Picks stacked or side by side for the designed width before the window is placed, so
    // placeBeside sizes the arrangement that will show.
    arrangeFor(width());
    showFirstCondition();
    placeBeside(owner);
    m_ui->CyanEdit->setFocus();
}

void InkBuildWindow::setUpFields()
{
    // The order cyan, magenta, yellow, black is the ink index that typedTones writes into
    // InkValues and that allFigures pairs with its tone figures.
    m_toneEdits = {m_ui->CyanEdit, m_ui->MagentaEdit, m_ui->YellowEdit, m_ui->BlackEdit};
    m_toneMessages = {m_ui->CyanMessageLbl, m_ui->MagentaMessageLbl, m_ui->YellowMessageLbl,
                      m_ui->BlackMessageLbl};
    captionFigures();
    for (QLineEdit* edit : m_toneEdits)
        edit->setText(QStringLiteral("0"));
    // A remembered limit is shown; without one the placeholder says none. Both happen before the
    // field's signal is connected, so nothing is read or stored again here.
    if (m_tacLimit)
        m_ui->TacLimitEdit->setText(platform::floatToText(*m_tacLimit, m_separators));
    m_ui->TacLimitEdit->setPlaceholderText(tr("none"));
    // Every message starts empty, which also hides its line.
    for (QLabel* message :
         {m_ui->CyanMessageLbl, m_ui->MagentaMessageLbl, m_ui->YellowMessageLbl, m_ui->BlackMessageLbl,
          m_ui->TacLimitMessageLbl, m_ui->TacWarningLbl, m_ui->ConditionMessageLbl})
        showMessage(message, QString());
    for (QLineEdit* edit : m_toneEdits)
        connect(edit, &QLineEdit::textChanged, this, &InkBuildWindow::readBuild);
    connect(m_ui->TacLimitEdit, &QLineEdit::textChanged, this, &InkBuildWindow::readTacLimit);
}

void InkBuildWindow::setUpCopying()
{
    // Ctrl+C anywhere but in a field, which copies its own selection; the
    // figures' and the window's context menus offer the same.
    m_copyAction = new QAction(tr("&Copy figures"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_copyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_copyAction);
    // With ActionsContextMenu, the figures box and the window itself offer this action on
    // right-click.
    m_ui->FiguresBox->addAction(m_copyAction);
    m_ui->FiguresBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_copyAction, &QAction::triggered, this, &InkBuildWindow::copyFigures);
    connect(m_ui->CopyBtn, &QPushButton::clicked, this, &InkBuildWindow::copyFigures);
}

void InkBuildWindow::showFirstCondition()
{
    // The choice object is a child of the combo box. Its constructor selects the remembered entry
    // with signals blocked and emits nothing, so the first condition is applied here by calling
    // useCondition directly.
    m_conditions = new ui::ConditionChoice(m_ui->ConditionCombo, this);
    connect(m_conditions, &ui::ConditionChoice::chosen, this, &InkBuildWindow::useCondition);
    if (const std::optional<colour::Condition> condition = m_conditions->current()) {
        useCondition(*condition);
        return;
    }
    // Nothing installed and nothing remembered: the message names the folder searched, and
    // showFigures leaves dashes with copying and saving disabled.
    colour::ColourError none(colour::ColourError::Kind::NoConditions, {});
    none.folder = m_conditions->folder();
    showConditionProblem(colourProblemText(none));
    showFigures();
}

InkBuildWindow::~InkBuildWindow() = default;

// Only the shown figures are reformatted; typed fields are parsed with the new separators the next
// time they change.
void InkBuildWindow::setSeparators(platform::Separators separators)
{
    m_separators = separators;
    showFigures();
}

void InkBuildWindow::arrangeFor(int width)
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width - margins.left() - margins.right();
    QGridLayout* grid = m_ui->ContentLayout;
    const int fields =
        std::max(m_ui->InksBox->minimumSizeHint().width(), m_ui->FiguresBox->minimumSizeHint().width());
    // Stacks when the room inside the margins is less than the wider group box plus spacing plus
    // PlotMinimumWidth; a negative spacing counts as none. With margins of 9 and 9 a width of 700
    // leaves 682, so with a 400-pixel field column and spacing 6 it stacks once PlotMinimumWidth
    // exceeds 276.
    const bool stacked = room < fields + std::max(0, grid->horizontalSpacing()) + PlotMinimumWidth;
    // Only a change of arrangement rebuilds the grid, so resizes within one arrangement leave it
    // untouched.
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    grid->removeWidget(m_ui->InksBox);
    grid->removeWidget(m_ui->FiguresBox);
    grid->removeItem(m_ui->PlotsLayout);
    grid->removeWidget(m_ui->InkBuildHelp);
    grid->removeItem(m_ui->LeftSpacer);
    if (stacked) {
        // Stacked: a single column, each part spanning both grid columns in rows 3 to 7, the plots
        // under the fields.
        grid->addWidget(m_ui->InksBox, 3, 0, 1, 2);
        grid->addWidget(m_ui->FiguresBox, 4, 0, 1, 2);
        grid->addLayout(m_ui->PlotsLayout, 5, 0, 1, 2);
        grid->addWidget(m_ui->InkBuildHelp, 6, 0, 1, 2);
        grid->addItem(m_ui->LeftSpacer, 7, 0);
    } else {
        // Side by side: fields, help and spacer in column 0, rows 3 to 6, and the plots in column
        // 1 spanning those four rows.
        grid->addWidget(m_ui->InksBox, 3, 0);
        grid->addWidget(m_ui->FiguresBox, 4, 0);
        grid->addWidget(m_ui->InkBuildHelp, 5, 0);
        grid->addItem(m_ui->LeftSpacer, 6, 0);
        grid->addLayout(m_ui->PlotsLayout, 3, 1, 4, 1);
    }
    // Stacked plots get a least height; side by side 0 lifts it again.
    for (QWidget* view : {static_cast<QWidget*>(m_ui->SwatchView), static_cast<QWidget*>(m_ui->LayersView),
                          static_cast<QWidget*>(m_ui->CurvesView)})
        view->setMinimumHeight(stacked ? StackedInkPlotHeight : 0);
}

// A failed read or fit clears both the fit and the swatch, so figures show dashes, plots go empty
// and copying and saving are disabled; a good one clears the message and predicts again with the
// new model through readBuild.
void InkBuildWindow::useCondition(const colour::Condition& condition)
{
    platform::guarded([&] {
        try {
            m_fitted = ui::fittedCondition(condition);
        } catch (const colour::ColourError& error) {
            m_fitted.reset();
            m_swatch.reset();
            showConditionProblem(colourProblemText(error));
            showFigures();
            showPlots();
            return;
        }
        showConditionProblem(QString());
        // The data set's own title line, or its name when it has none.
        const QString description = m_fitted->descriptor.isEmpty() ? condition.name : m_fitted->descriptor;
        // The file in the tool tip: a long path would widen the window.
        m_ui->ConditionLbl->setText(description);
        m_ui->ConditionLbl->setToolTip(QDir::toNativeSeparators(condition.file));
        readBuild();
    });
}

// Every field is checked and its message set, also after a bad one, so all bad fields show at
// once; the build is usable only when all four are.
std::optional<colour::InkValues> InkBuildWindow::typedTones()
{
    colour::InkValues tones{};
    bool usable = true;
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        const std::optional<double> value = percent(m_toneEdits[ink]->text(), m_separators, 100);
        showMessage(m_toneMessages[ink],
                    value ? QString() : tr("Enter a tone value from 0 to 100 %, with at most two decimals."));
        usable = usable && value;
        if (value)
            tones[ink] = *value;
    }
    return usable ? std::optional(tones) : std::nullopt;
}

void InkBuildWindow::readBuild()
{
    // A bad field says so under itself; the figures of the last usable build stay.
    const std::optional<colour::InkValues> tones = typedTones();
    // Nothing is predicted without a fitted condition; useCondition calls this again once one is
    // fitted.
    if (!tones || !m_fitted)
        return;
    platform::guarded([&] {
        try {
            m_swatch = colour::predictSwatch(m_fitted->model, *tones, false);
        } catch (const colour::ColourError& error) {
            // A prediction error shows under the condition; the previous swatch, figures and plots
            // stay.
            showConditionProblem(colourProblemText(error));
            return;
        }
        showFigures();
        showPlots();
    });
}

void InkBuildWindow::readTacLimit()
{
    const QString text = m_ui->TacLimitEdit->text().trimmed();
    // An empty field means no limit; "401" passes the pattern but fails the 0 to 400 range.
    const std::optional<double> limit = text.isEmpty() ? std::nullopt : percent(text, m_separators, 400);
    if (!text.isEmpty() && !limit) {
        // No warning against a limit the user is still typing over; the
        // remembered one stays until a usable one replaces it.
        showMessage(m_ui->TacLimitMessageLbl,
                    tr("Enter the limit as a percentage from 0 to 400, or leave it empty for none."));
        m_tacLimit.reset();
        showTacWarning();
        return;
    }
    showMessage(m_ui->TacLimitMessageLbl, QString());
    // A valid limit, or none for an empty field, replaces the remembered one.
    m_tacLimit = limit;
    ui::storeLastTacLimit(limit);
    showTacWarning();
}

void InkBuildWindow::showFigures()
{
    // In the order inkBuildFigures gives them; a dash while nothing is predicted.
    const std::array<QLabel*, 10> labels{
        m_ui->LabLbl,     m_ui->SrgbLbl,    m_ui->InGamutLbl, m_ui->TacLbl,     m_ui->PrintedTacLbl,
        m_ui->Layers0Lbl, m_ui->Layers1Lbl, m_ui->Layers2Lbl, m_ui->Layers3Lbl, m_ui->Layers4Lbl};
    // Labels past the figures given, and all of them without a swatch, show a dash.
    const QVector<ui::InkFigure> figures =
        m_swatch ? ui::inkBuildFigures(*m_swatch, m_separators) : QVector<ui::InkFigure>();
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(qsizetype(i) < figures.size() ? ui::inkFigureText(figures[qsizetype(i)])
                                                         : QStringLiteral("–"));
    m_copyAction->setEnabled(m_swatch.has_value());
    m_ui->CopyBtn->setEnabled(m_swatch.has_value());
    m_ui->SaveReportBtn->setEnabled(m_swatch.has_value());
    // The warning is recomputed with each new swatch.
    showTacWarning();
}

void InkBuildWindow::showTacWarning()
{
    // Strictly above: a tac of 300 under a limit of 300 warns nothing, 300.5 does.
    const bool over = m_swatch && m_tacLimit && m_swatch->tac > *m_tacLimit;
    showMessage(
        m_ui->TacWarningLbl,
        over ? tr("This build lays down %1 % of ink, more than the limit of %2 %: the press may not dry "
                  "or trap it cleanly. Take ink out of the darker colours, or replace some of the "
                  "cyan, magenta and yellow with black.")
                   .arg(ui::inkFigureNumber(m_swatch->tac, m_separators),
                        platform::floatToText(*m_tacLimit, m_separators))
             : QString());
}

plots::InkBuildPlotData InkBuildWindow::plotData() const
{
    plots::InkBuildPlotData data;
    // Without both, data keeps its default-constructed state; valid is only set true below.
    if (!m_fitted || !m_swatch)
        return data;
    data.valid = true;
    data.condition = m_fitted->condition.name;
    data.tones = m_swatch->values;
    data.swatch = QColor(m_swatch->display.red, m_swatch->display.green, m_swatch->display.blue);
    data.inGamut = m_swatch->display.inGamut;
    data.layers = m_swatch->layers;
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        const colour::ToneCurve& curve = m_fitted->model.curveOnPaper(colour::Ink(ink));
        QVector<QPointF>& increase = data.increase[std::size_t(ink)];
        // The increase per knot: the curve's value scaled by 100, minus the knot; a knot at 50
        // with value 0.62 plots (50, 12).
        for (std::size_t k = 0; k < curve.knots().size(); ++k)
            increase << QPointF(curve.knots()[k], curve.values()[k] * 100 - curve.knots()[k]);
    }
    return data;
}

void InkBuildWindow::showPlots()
{
    const plots::InkBuildPlotData data = plotData();
    m_ui->SwatchView->show(data);
    m_ui->LayersView->show(data);
    m_ui->CurvesView->show(data);
}

// The clipboard and the report list the same figures: the condition name, the four typed tones in
// percent, then those shown in the window.
QVector<ui::InkFigure> InkBuildWindow::allFigures() const
{
    using model::Figure;
    QVector<ui::InkFigure> figures;
    if (!m_swatch || !m_fitted)
        return figures;
    const auto name = [](Figure figure) { return QString::fromUtf8(model::figureName(figure).label); };
    figures.append({Figure::Condition, name(Figure::Condition), m_fitted->condition.name, {}});
    const Figure tones[] = {Figure::ToneCyan, Figure::ToneMagenta, Figure::ToneYellow, Figure::ToneBlack};
    for (int ink = 0; ink < colour::InkCount; ++ink)
        figures.append({tones[ink], name(tones[ink]),
                        ui::inkFigureNumber(m_swatch->values[ink], m_separators), QStringLiteral("%")});
    figures += ui::inkBuildFigures(*m_swatch, m_separators);
    return figures;
}

void InkBuildWindow::copyFigures()
{
    if (m_swatch)
        QGuiApplication::clipboard()->setText(ui::inkFiguresAsText(allFigures()));
}

void InkBuildWindow::saveReport()
{
    platform::guarded([this] {
        if (!m_swatch || !m_fitted)
            return;
        // The suggested name carries the condition: FOGRA39L gives ink-build-FOGRA39L.pdf in the
        // last save folder.
        const QString name = QStringLiteral("ink-build-%1.pdf").arg(m_fitted->condition.name);
        const QString path =
            ui::chooseSavePath(this, tr("Save a report"), QDir(ui::lastSaveFolder()).filePath(name),
                               tr("PDF document (*.pdf)"), QStringLiteral("pdf"));
        if (path.isEmpty())
            return;
        // An unreadable version leaves the report's version empty instead of stopping the save.
        const std::optional<platform::FileVersion> version = platform::readExecutableFileVersion();
        const QByteArray pdf =
            ui::inkBuildReportPdf({m_fitted->condition.name, m_fitted->descriptor, allFigures(), plotData(),
                                   version ? version->toString() : QString(), QDate::currentDate()});
        // saveFileContents returns the failure's text, or none on success; only a successful write
        // remembers its folder.
        if (const std::optional<QString> failure = platform::saveFileContents(path, pdf)) {
            platform::showErrorBox(tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), *failure));
            return;
        }
        ui::storeLastSaveFolder(QFileInfo(path).absolutePath());
    });
}

void InkBuildWindow::showMessage(QLabel* message, const QString& text)
{
    // Each message has its line only while it says something.
    message->setText(text);
    message->setVisible(!text.isEmpty());
}

void InkBuildWindow::showConditionProblem(const QString& text)
{
    showMessage(m_ui->ConditionMessageLbl, text);
}

void InkBuildWindow::colourMessages()
{
    for (QLabel* message :
         {m_ui->CyanMessageLbl, m_ui->MagentaMessageLbl, m_ui->YellowMessageLbl, m_ui->BlackMessageLbl,
          m_ui->TacLimitMessageLbl, m_ui->TacWarningLbl, m_ui->ConditionMessageLbl}) {
        QPalette palette = message->palette();
        // The design's message red is adjusted against the colour actually behind each label,
        // keeping its hue on a dark background.
        palette.setColor(QPalette::WindowText,
                         ui::readableOn(ui::FieldMessageRed, ui::backgroundBehind(message)));
        message->setPalette(palette);
    }
}

void InkBuildWindow::captionFigures()
{
    using model::Figure;
    // Captions here come straight from the names table with a colon; no unit is added.
    const auto caption = [](QLabel* label, Figure figure) {
        label->setText(QString::fromUtf8(model::figureName(figure).label) + QLatin1Char(':'));
    };
    caption(m_ui->LabCaption, Figure::Lab);
    caption(m_ui->SrgbCaption, Figure::Srgb);
    caption(m_ui->InGamutCaption, Figure::InGamut);
    caption(m_ui->TacCaption, Figure::Tac);
    caption(m_ui->PrintedTacCaption, Figure::TacPrinted);
    caption(m_ui->Layers0Caption, Figure::Layers0);
    caption(m_ui->Layers1Caption, Figure::Layers1);
    caption(m_ui->Layers2Caption, Figure::Layers2);
    caption(m_ui->Layers3Caption, Figure::Layers3);
    caption(m_ui->Layers4Caption, Figure::Layers4);
}

void InkBuildWindow::placeBeside(const QWidget* owner)
{
    // The window's own size where the screen has room, else as large as the
    // available area leaves for it inside its frame, then centred on the owner
    // with the whole frame on the screen.
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (screen) {
        const QSize room = ui::areaSize(screen->availableGeometry()).shrunkBy(ui::frameMargins(this));
        // Bounding the minimum hint by the room keeps the result within the room: size 900×700,
        // room 800×650 and hint 500×400 give 800×650, and a room of 450×350 gives 450×350 even
        // though the hint is larger.
        resize(size().boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    }
    ui::centreOnScreen(this, owner);
}
