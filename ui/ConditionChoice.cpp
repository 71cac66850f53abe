#include "ui/ConditionChoice.h"

#include "colour/CharacterisationSet.h"
#include "platform/gui/FileDialogs.h"
#include "ui/RememberedSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMap>
#include <QSignalBlocker>

namespace ui {

namespace {

// The entry of "Other file…" carries no file.
constexpr int FileRole = Qt::UserRole;
const QString PreferredCondition = QStringLiteral("FOGRA39L");

} // namespace

std::shared_ptr<const FittedCondition> fittedCondition(const colour::Condition& condition)
{
    // Read and fitted once a run: the data sets do not change under a running program.
    static QMap<QString, std::shared_ptr<const FittedCondition>> fitted;
    const QString key = QFileInfo(condition.file).absoluteFilePath();
    if (const auto found = fitted.constFind(key); found != fitted.constEnd())
        return *found;
    const colour::CharacterisationSet set = colour::readCharacterisationSet(condition.file);
    auto made = std::make_shared<const FittedCondition>(
        FittedCondition{condition, set.descriptor, colour::PrintModel::fit(set)});
    fitted.insert(key, made);
    return made;
}

ConditionChoice::ConditionChoice(QComboBox* combo, QWidget* dialogParent)
    : QObject(combo)
    , m_combo(combo)
    , m_dialogParent(dialogParent)
    , m_folder(colour::conditionFolder())
{
    listConditions();
    connect(m_combo, &QComboBox::currentIndexChanged, this, &ConditionChoice::onIndexChanged);
}

void ConditionChoice::listConditions()
{
    const QSignalBlocker blocker(m_combo);
    const std::vector<colour::Condition> installed = colour::findConditions(m_folder);
    m_noneInstalled = installed.empty();
    for (const colour::Condition& condition : installed)
        entryFor(condition);
    m_combo->addItem(tr("Other file…"));
    m_otherAdded = true;

    const QString remembered = lastCondition();
    int chosen = -1;
    for (int i = 0; i + 1 < m_combo->count() && !remembered.isEmpty(); ++i)
        if (m_combo->itemText(i).compare(remembered, Qt::CaseInsensitive) == 0
            || m_combo->itemData(i, FileRole).toString() == remembered)
            chosen = i;
    if (chosen < 0 && remembered.contains(QLatin1Char('/')) && QFileInfo(remembered).isFile())
        chosen = entryFor({QFileInfo(remembered).completeBaseName(), remembered});
    if (chosen < 0)
        chosen = m_combo->findText(PreferredCondition);
    if (chosen < 0 && !installed.empty())
        chosen = 0;
    // With nothing to choose from, nothing is selected until a file is chosen.
    m_combo->setCurrentIndex(chosen);
    m_selected = chosen;
}

int ConditionChoice::entryFor(const colour::Condition& condition)
{
    const int other = m_otherAdded ? m_combo->count() - 1 : m_combo->count();
    for (int i = 0; i < other; ++i)
        if (m_combo->itemData(i, FileRole).toString() == condition.file)
            return i;
    // Inserting before the current entry moves it: no choice is made by that.
    const QSignalBlocker blocker(m_combo);
    m_combo->insertItem(other, condition.name, condition.file);
    m_combo->setItemData(other, condition.file, Qt::ToolTipRole);
    return other;
}

std::optional<colour::Condition> ConditionChoice::current() const
{
    if (m_selected < 0)
        return std::nullopt;
    return colour::Condition{m_combo->itemText(m_selected),
                             m_combo->itemData(m_selected, FileRole).toString()};
}

void ConditionChoice::select(int index)
{
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(index);
    m_selected = index;
    const colour::Condition condition = *current();
    // An installed condition is kept by its name, so it follows a reinstall
    // to another folder; any other file by its path.
    const bool installed = QFileInfo(condition.file).absolutePath() == QFileInfo(m_folder).absoluteFilePath();
    storeLastCondition(installed ? condition.name : condition.file);
    emit chosen(condition);
}

void ConditionChoice::onIndexChanged(int index)
{
    if (index < 0)
        return;
    if (!m_combo->itemData(index, FileRole).toString().isEmpty()) {
        select(index);
        return;
    }
    const QString file =
        platform::openFileName(m_dialogParent, tr("Open a characterisation data set"),
                               tr("Characterisation data (*.ti3 *.txt *.cgats *.it8);;All files (*)"));
    if (file.isEmpty()) {
        // Cancelled: back to the condition that was selected.
        const QSignalBlocker blocker(m_combo);
        m_combo->setCurrentIndex(m_selected);
        return;
    }
    select(entryFor({QFileInfo(file).completeBaseName(), file}));
}

} // namespace ui
