#pragma once

#include "colour/Conditions.h"
#include "colour/PrintModel.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QWidget;

namespace ui {

// A print condition read and fitted, kept for the program's run: the windows
// that show colour share each condition's fit.
struct FittedCondition {
    colour::Condition condition;
    QString descriptor; // the data set's own title line, or empty
    colour::PrintModel model;
};

// The condition fitted, read on the first request for its file; throws
// colour::ColourError when it cannot be read or Little CMS cannot be loaded.
std::shared_ptr<const FittedCondition> fittedCondition(const colour::Condition& condition);

// A print condition choice on a combo box: every installed condition by name,
// then "Other file…" to open any data set.  It selects the condition chosen
// last (remembered for every window that has such a choice), else FOGRA39L
// when installed, else the first one; a file chosen through "Other file…"
// joins the list.  The registration window shares it with the ink build
// window through the remembered choice.
class ConditionChoice : public QObject {
    Q_OBJECT

public:
    // Fills `combo`; `dialogParent` owns the file dialog of "Other file…".
    ConditionChoice(QComboBox* combo, QWidget* dialogParent);

    // The condition selected, or none (nothing installed and no file chosen).
    std::optional<colour::Condition> current() const;
    // Whether the system has no condition installed.
    bool noneInstalled() const { return m_noneInstalled; }
    // The folder looked in.
    const QString& folder() const { return m_folder; }

signals:
    // A condition was chosen, by the user or on the remembered choice.
    void chosen(const colour::Condition& condition);

private:
    void listConditions();
    // The entry for a data set's file, added before "Other file…" when missing.
    int entryFor(const colour::Condition& condition);
    void select(int index);
    void onIndexChanged(int index);

    QComboBox* m_combo;
    QWidget* m_dialogParent;
    QString m_folder;
    bool m_noneInstalled = false;
    bool m_otherAdded = false; // "Other file…" is the last entry once listed
    int m_selected = -1;       // the condition entry selected last
};

} // namespace ui
