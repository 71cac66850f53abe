#pragma once

#include <QString>

namespace cli {

// The program's file version, "1.2.0.0", read from the version block of its
// own executable file as the window's About box reads it.
QString programVersion();

} // namespace cli
