/*
 * Draws each ink's measured tone value increase curve against tone value, marks the build's tone
 * on it with a dot, and places a legend of the four inks under the axes. increaseAt interpolates a
 * curve and feeds both the markers and the screen-reader description, so both report the same
 * figure. Ink indices run from 0 to InkCount - 1 and index the colours, names, curves and tones
 * alike.
 */
#include "ui/plots/ToneIncreasePlot.h"

#include "ui/Contrast.h"
#include "ui/plots/PlotFrame.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plots {

namespace {

// The inks in their own hues, darkened where the canvas needs it to read.
const QColor InkColours[colour::InkCount] = {QColor(0x00, 0x9f, 0xe3), QColor(0xe5, 0x00, 0x7e),
                                             QColor(0xc8, 0xa8, 0x00), QColor(0x20, 0x20, 0x20)};

// The names are marked for extraction with QT_TRANSLATE_NOOP and translated on each call in the
// class's context. The ink must be a valid index.
QString inkName(int ink)
{
    static const char* const names[colour::InkCount] = {
        QT_TRANSLATE_NOOP("plots::ToneIncreasePlot", "Cyan"),
        QT_TRANSLATE_NOOP("plots::ToneIncreasePlot", "Magenta"),
        QT_TRANSLATE_NOOP("plots::ToneIncreasePlot", "Yellow"),
        QT_TRANSLATE_NOOP("plots::ToneIncreasePlot", "Black")};
    return QCoreApplication::translate("plots::ToneIncreasePlot", names[ink]);
}

} // namespace

QString ToneIncreasePlot::title() const { return tr("Tone value increase"); }

QString ToneIncreasePlot::description() const
{
    if (!m_data.valid)
        return tr("No print condition read yet.");
    QStringList gains;
    for (int ink = 0; ink < colour::InkCount; ++ink)
        gains << tr("%1 %2 % at %3 %")
                     .arg(inkName(ink))
                     .arg(QLocale().toString(increaseAt(m_data.increase[std::size_t(ink)], m_data.tones[ink]),
                                             'f', 1))
                     .arg(QLocale().toString(m_data.tones[ink], 'f', 1));
    // Each entry reads like "Cyan 12.3 % at 50.0 %": increase, then tone, each with one decimal in
    // the current locale.
    return tr("%1's tone value increase as measured, each ink alone on paper; for this build: %2.")
        .arg(m_data.condition, gains.join(QLatin1String(", ")));
}

// Interpolates linearly between neighbouring points, whose x values must ascend. A tone before the
// first point or after the last takes that end's y, and an empty curve gives 0. For example, with
// (0, 0), (50, 15), (100, 0), a tone of 25 gives 7.5. Two points at the same x give the later
// point's y.
double ToneIncreasePlot::increaseAt(const QVector<QPointF>& curve, double tone)
{
    if (curve.isEmpty())
        return 0;
    if (tone <= curve.front().x())
        return curve.front().y();
    for (qsizetype i = 1; i < curve.size(); ++i) {
        if (tone <= curve[i].x()) {
            const QPointF a = curve[i - 1];
            const QPointF b = curve[i];
            const double span = b.x() - a.x();
            return span > 0 ? a.y() + (b.y() - a.y()) * (tone - a.x()) / span : b.y();
        }
    }
    return curve.back().y();
}

void ToneIncreasePlot::paintBody(QPainter& painter, const QRectF& bounds, const PlotColours& colours) const
{
    if (!m_data.valid)
        return;
    // The y axis always covers 0 and reaches at least 5. Its top is the highest point plus 10 %,
    // rounded up: a highest point of 12 gives 14, and the default of 5 gives 6.
    double high = 5;
    double low = 0;
    for (const QVector<QPointF>& curve : m_data.increase)
        for (const QPointF& point : curve) {
            high = std::max(high, point.y());
            low = std::min(low, point.y());
        }
    const QFontMetricsF metrics = metricsOf(painter);
    // The legend under the axes: the four inks in one line where they fit,
    // else two to a line, each in a slot as wide as the widest entry.
    double entryWidth = 0;
    for (int ink = 0; ink < colour::InkCount; ++ink)
        entryWidth = std::max(entryWidth, metrics.height() + 8 + metrics.horizontalAdvance(inkName(ink)));
    // Four slots fit in one row only if four widest entries fit within the width less 4. Otherwise
    // two go per line, which makes two legend lines.
    const int perLine = entryWidth * colour::InkCount <= bounds.width() - 4 ? colour::InkCount : 2;
    const int legendLines = colour::InkCount / perLine;
    const PlotFrame frame(bounds, {0, 100}, {low, std::ceil(high * 1.1)}, metrics,
                          QMarginsF(0, 0, 0, metrics.lineSpacing() * legendLines), PlotFrame::Shape::Free,
                          {tr("Tone value (%)"), tr("Increase (%)")});
    painter.save();
    // The clip sits 4 pixels beyond the plot area, so curves and markers may reach that far past
    // its border and no further.
    painter.setClipRect(frame.area().adjusted(-4, -4, 4, 4));
    painter.setRenderHint(QPainter::Antialiasing);
    const double markSize = metrics.height() / 3;
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        const QVector<QPointF>& curve = m_data.increase[std::size_t(ink)];
        const QColor colour = ui::readableOn(InkColours[ink], colours.background, 3.0);
        QPolygonF line;
        for (const QPointF& point : curve)
            line << frame.point(point.x(), point.y());
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        const double tone = m_data.tones[ink];
        painter.setBrush(colour);
        painter.setPen(QPen(colours.background, 1));
        // The background-coloured outline sets the dot apart from the curve it sits on.
        painter.drawEllipse(frame.point(tone, increaseAt(curve, tone)), markSize, markSize);
    }
    painter.restore();
    // Drawn after restore, so the axes are not clipped.
    frame.drawAxes(painter, colours);

    painter.save();
    for (int ink = 0; ink < colour::InkCount; ++ink) {
        const QRectF legend = frame.lineBelow(ink / perLine);
        const double slot = legend.width() / perLine;
        const QColor colour = ui::readableOn(InkColours[ink], colours.background, 3.0);
        const double x = legend.left() + slot * (ink % perLine);
        const double y = legend.center().y();
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(x + 2, y), QPointF(x + 2 + metrics.height(), y));
        painter.setPen(colours.text);
        painter.drawText(
            QRectF(x + 6 + metrics.height(), legend.top(), slot - metrics.height() - 6, legend.height()),
            Qt::AlignLeft | Qt::AlignVCenter, inkName(ink));
    }
    painter.restore();
}

} // namespace plots
