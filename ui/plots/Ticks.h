#pragma once

#include <QLocale>
#include <QString>
#include <QVector>

class QFontMetricsF;

namespace plots {

// A value range along one axis of a plot.
struct Range {
    double low = 0;
    double high = 1;
};

// One labelled tick of an axis.
struct Tick {
    double value = 0;
    QString text;
};

// The smallest step of 1, 2 or 5 times a power of ten that is at least `rough`.
double niceStep(double rough);

// A tick value in the locale's digits and decimal separator, with just the
// decimals the tick step needs and no group separators.
QString tickText(double value, double step, const QLocale& locale = QLocale());

// The ticks of an axis `length` pixels long (measured from the low end): the
// finest 1-2-5 step whose labels, centred on their ticks, keep at least a
// space between them and not too crowded an axis.  `before` and `after` are
// the room beyond the ends of the axis a label may use; an end tick whose
// label does not fit there is left out.  No ticks for an empty or unusable
// range.
QVector<Tick> chooseTicks(Range range, double length, const QFontMetricsF& metrics,
                          Qt::Orientation orientation, double before = 0, double after = 0,
                          const QLocale& locale = QLocale());

// The least gap the labels of one axis keep between them.
double labelGap(const QFontMetricsF& metrics);

} // namespace plots
