#pragma once

#include "model/Coverage.h"
#include "model/Registration.h"
#include "numbers/Separators.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCloseEvent;
class QLabel;
class QLineEdit;

namespace Ui {
class RegistrationWindow;
}

// The registration analysis: where the covered paper lies between the main
// window's minimum and maximum when plate 2 lands anywhere against plate 1,
// shown as a map, a cumulative curve and two profiles, with the figures
// beside them.  A top-level window of its own, created on first use, owned by
// the main window and freed when closed; it follows every calculation of the
// main window.
class RegistrationWindow : public QWidget {
    Q_OBJECT

public:
    explicit RegistrationWindow(QWidget* owner = nullptr);
    ~RegistrationWindow() override;

public slots:
    // A calculation of the main window: analyse its plates with the current
    // ruling and register error.
    void followCalculation(const model::CoverageResult& result);

    // The separators of the fields, the figures and the views from the next
    // analysis on; the owner hands them on after a change of the regional
    // settings.
    void setSeparators(platform::Separators separators);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void applyRuling();
    void applySigma();
    void saveImage();
    void saveCsv();

private:
    // The field's value when it is a usable positive number; otherwise shows
    // `complaint` beside it and gives nothing.
    std::optional<double> readPositive(QLineEdit* field, QLabel* message, const QString& complaint,
                                       bool cellMustStayFinite) const;
    // Takes a usable value that differs from the setting and analyses again.
    void updateSetting(double& setting, std::optional<double> value);
    void analyse();
    void showFigures();
    QString csvText() const;
    void placeBeside(const QWidget* owner);

    std::unique_ptr<Ui::RegistrationWindow> m_ui;
    platform::Separators m_separators = platform::systemSeparators();
    std::optional<model::CoverageResult> m_coverage;
    double m_ruling = model::DefaultRulingLpi;
    double m_sigma = model::DefaultSigmaMicrometres;
    std::shared_ptr<const model::RegistrationAnalysis> m_analysis;
};
