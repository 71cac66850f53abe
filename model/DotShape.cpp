#include "model/DotShape.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

struct ShapeEntry {
    DotShape shape;
    const char* name;
    const char* caption;
};

constexpr ShapeEntry Shapes[DotShapeCount] = {
    {DotShape::SimpleDot, "simple-dot", "Round dot (touching at 78.5 %)"},
    {DotShape::Round, "round", "Round, square at 50 %"},
    {DotShape::Ellipse, "ellipse", "Elliptical (chain)"},
    {DotShape::Square, "square", "Square"},
    {DotShape::Diamond, "diamond", "Diamond"},
    {DotShape::Line, "line", "Line"},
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

QString dotShapeCaption(DotShape shape) { return QString::fromUtf8(entryOf(shape).caption); }

std::optional<DotShape> dotShapeFromName(QStringView name)
{
    for (const ShapeEntry& entry : Shapes) {
        if (name == QLatin1String(entry.name))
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
