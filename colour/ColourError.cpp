#include "colour/ColourError.h"

namespace colour {

ColourError::ColourError(Kind kind, QString file, QString detail, int row)
    : m_kind(kind)
    , m_file(std::move(file))
    , m_detail(std::move(detail))
    , m_row(row)
    // For logs and tests only; people read the sentence the edge writes.
    , m_what(QStringLiteral("colour error %1 in %2: %3 (row %4)")
                 .arg(int(kind))
                 .arg(m_file, m_detail)
                 .arg(row)
                 .toUtf8())
{
}

const char* ColourError::what() const noexcept { return m_what.constData(); }

} // namespace colour
