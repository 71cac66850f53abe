/*
 * Measures colours by WCAG relative luminance and contrast ratio, and picks a text colour that
 * reaches a minimum contrast against what is painted behind a widget. readableOn builds on
 * contrastRatio, which builds on relativeLuminance and its per-channel linear step, while
 * backgroundBehind supplies the background to measure against.
 */
#include "ui/Contrast.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor& from, const QColor& to, double amount)
{
    const auto channel = [amount](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& preferred, const QColor& background, double minimum)
{
    if (contrastRatio(preferred, background) >= minimum)
        return preferred;
    // Toward whichever end of the scale lies farther from the background.
    const QColor end = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    // The first of 63 mixes, 1/64 apart, that reaches minimum wins; if none does, the end colour
    // itself is returned.
    constexpr int Steps = 64;
    for (int step = 1; step < Steps; ++step) {
        const QColor candidate = mix(preferred, end, double(step) / Steps);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate;
    }
    return end;
}

QColor backgroundBehind(const QWidget* widget)
{
    // Climbs until a widget fills its background, is a window, or has no parent.
    while (!widget->autoFillBackground() && !widget->isWindow() && widget->parentWidget())
        widget = widget->parentWidget();
    return widget->palette().color(widget->backgroundRole());
}

} // namespace ui
