#pragma once

#include "colour/PairColour.h"
#include "model/Coverage.h"
#include "model/Figures.h"
#include "model/PlateFields.h"
#include "model/Registration.h"
#include "numbers/Separators.h"
#include "ui/RegistrationExport.h"
#include "ui/RegistrationSettings.h"
#include "ui/ToolWindow.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QCloseEvent;
class QImage;
class QLabel;
class QLineEdit;

namespace Ui {
class RegistrationWindow;
}

namespace plots {
class PlotView;
}

namespace colour {
struct Condition;
}

namespace ui {
class ConditionChoice;
struct FittedCondition;
} // namespace ui

// The registration analysis: where the covered paper lies between the main
// window's minimum and maximum when plate 2 lands anywhere against plate 1,
// shown as a map, a cumulative curve and two profiles, with the figures
// beside them.  With the inks of the two plates chosen, also the colour the
// pair prints in a print condition and how far it moves out of register.
// A top-level window of its own, created on first use, owned by
// the main window and freed when closed; it follows every calculation of the
// main window.
class RegistrationWindow : public ui::ToolWindow {
    Q_OBJECT

public:
    explicit RegistrationWindow(QWidget* owner = nullptr);
    ~RegistrationWindow() override;

public slots:
    // A calculation of the main window: analyse its plates with the current
    // ruling and register error.  The entries, when given (not empty), go
    // into what the window saves.
    void followCalculation(const model::CoverageResult& result, const model::Plates& entries = {});

    // The separators of the fields, the figures and the views from the next
    // analysis on; the owner hands them on after a change of the regional
    // settings.
    void setSeparators(platform::Separators separators);

protected:
    void colourMessages() override;
    void arrangeFor(int width) override;

private slots:
    void applyRuling();
    void applySigma();
    void applyRulingUnit();
    void applySigmaUnit();
    void applyShape();
    void applyTint1();
    void applyTint2();
    void applyInks();
    void applyMapKind();
    void useCondition(const colour::Condition& condition);
    void saveImage();
    void saveCsv();
    void saveReport();
    void copyFigures();
    void copyPicture();
    void copyViewImage(const plots::PlotView* view);
    void saveViewImage(const plots::PlotView* view, const QString& nameTag);

private:
    // The unit choices, set to the remembered units.
    void listUnits();
    // Shows the setting in a newly chosen unit and remembers that unit.
    void showInUnit(QLineEdit* field, const QString& text, QLabel* message);
    // Takes a usable value that differs from the setting and analyses again;
    // an unusable one shows `complaint` under its field.
    void updateSetting(double& setting, std::optional<double> value, QLabel* message,
                       const QString& complaint);
    // Takes a usable tint that differs from the one shown; from then on the
    // window analyses the typed tints until the next calculation.
    void updateTint(double& tint, QLineEdit* field, QLabel* message);
    // A tint's complaint, or none; the line is there only while it complains.
    void showTintMessage(QLabel* message, const QString& text);
    // The fields show the tints analysed, at two decimals.
    void showTints();
    void analyse();
    // The ink choices, set to the remembered inks; the map's kinds.
    void listInks();
    // The pair's colour for the analysis shown, when two inks are chosen and
    // the condition can be read; otherwise none, and why under the choices.
    void computeColour();
    std::optional<colour::Ink> chosenInk(const QComboBox* combo) const;
    void showColourMessage(const QString& text);
    // The save buttons and picture actions, usable only while there is an
    // analysis to save.
    void enableSaving();
    // Where each figure is shown: its value and its caption, in the order of
    // the layout.
    struct FigureLabel {
        model::Figure figure;
        QLabel* value;
        QLabel* caption;
    };
    QVector<FigureLabel> figureLabels() const;
    // The figures' captions from the one table of figure names.
    void captionFigures();
    // The analysis' figures as the window shows them.
    model::Figures shownFigureValues() const;
    void showFigures();
    // The colour box and the map's choice of kind, as the pair's colour allows.
    void showColour();
    void showComputedFor();
    ui::RegistrationRecord record() const;
    QVector<ui::FigureLine> shownFigures() const;
    // Asks where to save, writes what `contents` gives in full or not at all,
    // and says which file failed and why.  A `nameTag` goes into the proposed
    // name, before the extension.
    void saveAs(const QString& caption, const QString& extension, const QString& filter,
                const std::function<QByteArray()>& contents, const QString& nameTag = {});
    // A plot's context menu: its own picture copied or saved.
    void offerViewImage(plots::PlotView* view, const QString& nameTag);
    // The views as the saved picture shows them, with what they were made for.
    QImage picture(const QList<const plots::PlotView*>& views) const;
    void placeBeside(const QWidget* owner);

    std::unique_ptr<Ui::RegistrationWindow> m_ui;
    platform::Separators m_separators = platform::systemSeparators();
    std::optional<model::CoverageResult> m_coverage;
    std::optional<model::Plates> m_entries;
    ui::RegistrationSettings m_settings;
    std::shared_ptr<const model::RegistrationAnalysis> m_analysis;
    ui::ConditionChoice* m_conditions = nullptr;
    // The condition chosen, read and fitted when colour is first asked for.
    std::shared_ptr<const ui::FittedCondition> m_fitted;
    std::shared_ptr<const colour::PairColour> m_colour;
    // The tints analysed: the plates' effective coverages after every
    // calculation, or what the user typed since.
    double m_tint1 = 0;
    double m_tint2 = 0;
    bool m_tintsTyped = false;
    QAction* m_copyAction = nullptr;
    QAction* m_copyPictureAction = nullptr;
    // The actions that copy or save pictures, usable as the save buttons are.
    QList<QAction*> m_pictureActions;
};
