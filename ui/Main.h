#pragma once

#include "model/Calculation.h"
#include "model/PlateChecks.h"
#include "model/PlateFields.h"
#include "numbers/Separators.h"
#include "ui/NumEditField.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class RegistrationWindow;
class InkBuildWindow;

namespace Ui {
class TMainFrm;
}

// The main window.  Tessellon is layered so that this window only wires:
//   model/     the coverage arithmetic and the plate checks, free of widgets;
//   numbers/   number text, separators, floating-point errors;
//   platform/  message boxes, file dialogs, the link opener, the handler guard;
//   controls/  TNumEdit, the numeric field;
//   ui/        the windows, each a thin class over its .ui layout.
// Handlers read the fields through the number text, call the model, format and
// write.  Every handler runs inside platform::guarded, so a failure shows the
// error box and ends that handler only.
class TMainFrm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    double Density1Limit() const { return m_plate1.densityLimit(); }
    double Density2Limit() const { return m_plate2.densityLimit(); }

    // The separators every field, check, result and the registration window
    // use from now on: the system's at start, and again after each change of
    // the regional settings.
    platform::Separators separators() const { return m_separators; }
    void setSeparators(platform::Separators separators);

signals:
    // After every calculation that wrote its results; the registration window follows it.
    void coverageCalculated(const model::CoverageResult& result, const model::Plates& entries);

private slots:
    void DotGain1EditChange();
    void DotGain1EditExit();
    void DotGainEdit2Change();
    void DotGainEdit2Exit();
    void Density1EditExit();
    void Density2EditExit();
    void CalculateBtnClick();
    void ResetBtnClick();
    void Exit1Click();
    void HelpMenuClick();
    void AboutMenuClick();
    void openRegistrationWindow();
    void openInkBuildWindow();

private:
    void FormCreate();
    void connectHandlers();
    void InkDensityCalc();
    void VerifyDotGain1() { m_plate1.verifyDotGain(m_separators); }
    void VerifyDotGain2() { m_plate2.verifyDotGain(m_separators); }
    void VerifyDensity1() { m_plate1.verifyDensity(m_separators); }
    model::PlateTexts fieldTexts() const;
    void paintSwatchesWhite();

    std::unique_ptr<Ui::TMainFrm> m_ui;
    platform::Separators m_separators = platform::systemSeparators();
    NumEditField m_density1;
    NumEditField m_dotGain1;
    NumEditField m_density2;
    NumEditField m_dotGain2;
    model::PlateChecks m_plate1;
    model::PlateChecks m_plate2;
    std::optional<model::CoverageResult> m_lastCalculation; // while the results show one
    model::Plates m_lastEntries;                            // what m_lastCalculation was made from
    QPointer<RegistrationWindow> m_registrationWindow;      // built on first use
    QPointer<InkBuildWindow> m_inkBuildWindow;              // built on first use
};
