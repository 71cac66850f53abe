#pragma once

#include <QString>

class QWidget;

namespace ui {

// Asks in the save dialog where to save a file of `extension` ("png") and
// gives the path to write: the one chosen, with the extension added where it
// has none.  When adding it names an existing file that the dialog did not
// ask about, asks whether to replace that one.  Empty when the user cancelled
// or keeps the existing file.
QString chooseSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                       const QString& filter, const QString& extension);

} // namespace ui
