#pragma once

#include <QString>

namespace colour {
class ColourError;
}

namespace cli {

// The sentence tessellon-calc writes for a failure of the colour layer: it
// names the file or the name given and what is wrong or missing.
QString colourErrorMessage(const colour::ColourError& error);

} // namespace cli
