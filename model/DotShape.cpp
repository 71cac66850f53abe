#include "model/DotShape.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

// The one place a shape's names are written: the window, its help, the
// pictures and reports, --help and the manual page all name a shape by its
// title and its command-line name.
struct ShapeEntry {
    DotShape shape;
    const char* name;
    const char* title;
    const char* description;
};

constexpr ShapeEntry Shapes[DotShapeCount] = {
    {DotShape::SimpleDot, "simple-dot", "Simple dot",
     "Round dots that touch all four neighbours at once at 78.5 %; above that the white shrinks to "
     "star-shaped holes at the cell corners."},
    {DotShape::Round, "round", "Round-square",
     "Round dots that grow into squares turned 45° whose corners meet at exactly 50 % (a checkerboard); "
     "above 50 % round white holes."},
    {DotShape::Ellipse, "ellipse", "Elliptical chain",
     "Elliptical dots that join their left and right neighbours into chains at 37.5 % and those above "
     "and below at 62.5 %."},
    {DotShape::Square, "square", "Square", "Square dots that grow without touching until 100 %."},
    {DotShape::Diamond, "diamond", "Diamond",
     "Diamond-shaped dots that join into chains at 42.5 % and at 57.5 %."},
    {DotShape::Line, "line", "Line",
     "Horizontal rules, joined along their length at every tint, whose neighbours meet only at 100 %."},
};

// The table is in the enumeration's order, so a shape is its own index.
constexpr bool inEnumerationOrder()
{
    for (int k = 0; k < DotShapeCount; ++k) {
        if (int(Shapes[k].shape) != k)
            return false;
    }
    return true;
}
static_assert(inEnumerationOrder());

const ShapeEntry& entryOf(DotShape shape) { return Shapes[std::clamp(int(shape), 0, DotShapeCount - 1)]; }

// Round near the centre, the corners' inverted round beyond the diamond
// |x| + |y| = 1: the value falls from positive to negative across it, so a
// tint between the two rounds fills the diamond cut by the circle.
double roundSpot(double x, double y)
{
    if (x + y <= 1)
        return 1 - (x * x + y * y);
    return (x - 1) * (x - 1) + (y - 1) * (y - 1) - 1;
}

// An ellipse with axes 1 : 0.75 near the centre, the inverted ellipse towards
// the corners, and between them the straight band 0 <= 3x + 4y - 3 <= 1 in
// which neighbouring dots join along the long axis first.
double ellipseSpot(double x, double y)
{
    const double w = 3 * x + 4 * y - 3;
    if (w < 0) {
        const double yy = y / 0.75;
        return 1 - (x * x + yy * yy) / 4;
    }
    if (w > 1) {
        const double yy = (1 - y) / 0.75;
        return ((1 - x) * (1 - x) + yy * yy) / 4 - 1;
    }
    return 0.5 - w;
}

double diamondSpot(double x, double y)
{
    const double t = x + y;
    if (t <= 0.75)
        return 1 - (x * x + y * y);
    if (t <= 1.23)
        return 1 - (0.85 * x + y);
    return (x - 1) * (x - 1) + (y - 1) * (y - 1) - 1;
}

} // namespace

std::array<DotShape, DotShapeCount> dotShapes()
{
    std::array<DotShape, DotShapeCount> shapes{};
    for (int k = 0; k < DotShapeCount; ++k)
        shapes[std::size_t(k)] = Shapes[k].shape;
    return shapes;
}

QString dotShapeName(DotShape shape) { return QString::fromLatin1(entryOf(shape).name); }

QString dotShapeTitle(DotShape shape) { return QString::fromUtf8(entryOf(shape).title); }

QString dotShapeCaption(DotShape shape)
{
    return QStringLiteral("%1 (%2)").arg(dotShapeTitle(shape), dotShapeName(shape));
}

QString dotShapeDescription(DotShape shape) { return QString::fromUtf8(entryOf(shape).description); }

std::optional<DotShape> dotShapeFromName(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (const ShapeEntry& entry : Shapes) {
        if (trimmed.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.shape;
    }
    return std::nullopt;
}

QStringList dotShapeNames()
{
    QStringList names;
    for (const ShapeEntry& entry : Shapes)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

double spotValue(DotShape shape, double x, double y)
{
    x = std::abs(x);
    y = std::abs(y);
    switch (shape) {
    case DotShape::SimpleDot:
        return 1 - (x * x + y * y);
    case DotShape::Round:
        return roundSpot(x, y);
    case DotShape::Ellipse:
        return ellipseSpot(x, y);
    case DotShape::Square:
        return -std::max(x, y);
    case DotShape::Diamond:
        return diamondSpot(x, y);
    case DotShape::Line:
        return -y;
    }
    return 0;
}

} // namespace model
