#pragma once

#include "colour/Swatch.h"
#include "numbers/Separators.h"
#include "ui/InkBuildFigures.h"
#include "ui/ToolWindow.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;

namespace Ui {
class InkBuildWindow;
}

namespace colour {
struct Condition;
class ColourError;
} // namespace colour

namespace ui {
class ConditionChoice;
struct FittedCondition;
} // namespace ui

namespace plots {
struct InkBuildPlotData;
}

// A colour built from the four process inks and what a print condition
// prints for it: the predicted colour as figures and as a swatch, the layers
// of ink it lays down and the condition's measured dot gain.  A top-level
// window of its own, made on first use by the main window and freed when
// closed; the figures are tessellon-calc's for the same condition and build.
class InkBuildWindow : public ui::ToolWindow {
    Q_OBJECT

public:
    explicit InkBuildWindow(QWidget* owner = nullptr);
    ~InkBuildWindow() override;

    // The separators of the fields and figures from now on; the owner hands
    // them on after a change of the regional settings.
    void setSeparators(platform::Separators separators);

protected:
    void colourMessages() override;
    void arrangeFor(int width) override;

private slots:
    void useCondition(const colour::Condition& condition);
    void readBuild();
    void readTacLimit();
    void copyFigures();
    void saveReport();

private:
    void setUpFields();
    void setUpCopying();
    // The remembered or first condition, or what to do when there is none.
    void showFirstCondition();
    // The fields' tone values, each bad one saying so under its field.
    std::optional<colour::InkValues> typedTones();
    void predict();
    void showFigures();
    void showTacWarning();
    void showPlots();
    void showMessage(QLabel* message, const QString& text);
    // What went wrong with the colour layer, for the user, under the choice.
    void showConditionProblem(const QString& text);
    void captionFigures();
    void placeBeside(const QWidget* owner);
    plots::InkBuildPlotData plotData() const;
    // Condition, build and figures as the clipboard and the report give them.
    QVector<ui::InkFigure> allFigures() const;

    std::unique_ptr<Ui::InkBuildWindow> m_ui;
    ui::ConditionChoice* m_conditions = nullptr;
    platform::Separators m_separators = platform::systemSeparators();
    std::shared_ptr<const ui::FittedCondition> m_fitted;
    std::array<QLineEdit*, colour::InkCount> m_toneEdits{};
    std::array<QLabel*, colour::InkCount> m_toneMessages{};
    std::optional<colour::Swatch> m_swatch; // the last build predicted, kept while a field is bad
    std::optional<double> m_tacLimit;
    QAction* m_copyAction = nullptr;
    std::optional<bool> m_stacked; // how the plots stand, once arranged
};

// The sentence the windows show for a failure of the colour layer.
QString colourProblemText(const colour::ColourError& error);
