#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The dot shapes of a screen.  A plate's dot in one screen cell is the set of
// the cell's points with the highest values of the shape's spot function
// s(x, y), as much of the cell as the plate's tint; x and y run from -1 to 1
// across the cell (x across, y down), the dot grows from (0, 0) and the last
// white of a full tint sits at the cell's corners.
namespace model {

// In the order the window lists them and tessellon-calc names them.
enum class DotShape {
    SimpleDot, // round dots that touch their neighbours at 78.5 %
    Round,     // round in the highlights, square at 50 %, inverted round in the shadows
    Ellipse,   // elliptical dots that join in chains
    Square,
    Diamond,
    Line,
};

inline constexpr int DotShapeCount = 6;

// Every shape in the order above.
std::array<DotShape, DotShapeCount> dotShapes();

// The shape's name on tessellon-calc's command line and in its output
// ("simple-dot", "round", ...).
QString dotShapeName(DotShape shape);

// The shape's name for people ("Simple dot", "Round-square", ...), the same
// in the window, its help, the reports, --help and the manual page.
QString dotShapeTitle(DotShape shape);

// The title with the command-line name, as the window lists the shape and the
// pictures and reports name it ("Simple dot (simple-dot)"): what a window's
// result was computed with can be asked of tessellon-calc again.
QString dotShapeCaption(DotShape shape);

// A sentence on how the dots grow and where they touch (a tooltip).
QString dotShapeDescription(DotShape shape);

// The shape of that command-line name, in any case and with blanks around it
// ("Square ", "SIMPLE-DOT"), or nothing; the valid names for a message come
// from dotShapeNames().
std::optional<DotShape> dotShapeFromName(QStringView name);
QStringList dotShapeNames();

// The spot function at (x, y) of the cell.  Every shape is symmetric in x and
// in y, and never grows as |x| or |y| grows, so a dot of a larger tint holds
// the dot of every smaller one.
double spotValue(DotShape shape, double x, double y);

} // namespace model
