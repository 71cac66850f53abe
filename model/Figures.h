#pragma once

#include "model/AnalysisSettings.h"
#include "model/FigureNames.h"
#include "model/Plate.h"
#include "numbers/Separators.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

// What one calculation or analysis found, as numbers: every output (the
// command line's text, CSV and JSON, the registration window's labels, its
// CSV, clipboard and report) walks these and writes each number in its
// figure's form at that moment, with that output's separators.
namespace model {

struct FigureValue {
    Figure figure;
    double number;
    const char* unit; // UTF-8, as in the table of figure names unless the figure carries another
    NumberForm form;  // the table's, unless the figure is shown as another kind of number
};

// The three figures an analysis is read against: its extremes and the
// "Average" it ranks.  For the main window's round dots those are that
// window's minimum, "Average" and maximum; another shape has extremes of its
// own beside the main window's round-dot "Average"; typed tints have the
// map's extremes and their midpoint.
struct ReferenceFigures {
    double minimum = 0;
    double average = 0;
    double maximum = 0;
    // The average is the main window's, of round dots, ranked among the
    // coverages of another dot shape.
    bool roundDotAverage = false;
};

class Figures {
    static_assert(FigureCount <= 127, "a figure's place is kept in a signed char");

public:
    Figures() = default;
    // Copy and move the figures set and no more.
    Figures(const Figures& other) { *this = other; }
    Figures(Figures&& other) noexcept { *this = std::move(other); }
    Figures& operator=(const Figures& other);
    Figures& operator=(Figures&& other) noexcept;

    // Appends the figure with its unit and form from the table of names.  A
    // figure is there at most once: a second value replaces the first.
    void add(Figure figure, double number)
    {
        const FigureName& name = figureName(figure);
        set({figure, number, name.unit, name.form});
    }
    // Appends the figure written in another form than its own: an effective
    // coverage analysed as a tint is shown as a result.
    void add(Figure figure, double number, NumberForm form)
    {
        set({figure, number, figureName(figure).unit, form});
    }

    // Empty again, as made.
    void clear();

    bool isEmpty() const { return m_size == 0; }
    int size() const { return m_size; }
    const FigureValue* begin() const { return m_values.data(); }
    const FigureValue* end() const { return m_values.data() + m_size; }

    // The figure's entry, or null when this result lacks it.
    const FigureValue* find(Figure figure) const
    {
        const int at = m_index[std::size_t(figure)];
        return at < 0 ? nullptr : &m_values[std::size_t(at)];
    }
    bool contains(Figure figure) const { return find(figure) != nullptr; }
    std::optional<double> number(Figure figure) const;

    // The plates that produced the figures, or the tints analysed where
    // there were no plates (two printed tints, tints typed in the window).
    Plates plates;
    std::optional<std::array<double, 2>> tints;
    // The analysis' settings and the figures it is read against; nothing for
    // a calculation without the registration analysis.
    std::optional<AnalysisSettings> settings;
    std::optional<ReferenceFigures> reference;

private:
    void copyValues(const Figures& other);
    void set(const FigureValue& value)
    {
        signed char& at = m_index[std::size_t(value.figure)];
        if (at < 0)
            at = static_cast<signed char>(m_size++);
        m_values[std::size_t(at)] = value;
    }

    // Only the first m_size are set: a row's figures are made anew for every
    // row of a batch, and clearing them all would cost more than the row's
    // arithmetic.
    std::array<FigureValue, FigureCount> m_values;
    std::array<signed char, FigureCount> m_index = emptyIndex();
    int m_size = 0;

    static constexpr std::array<signed char, FigureCount> emptyIndex()
    {
        std::array<signed char, FigureCount> index{};
        for (signed char& at : index)
            at = -1;
        return index;
    }
};

// The figure's number as its form writes it: "1,234.50", "52.5", "76",
// "simple-dot", "#80ff00", "true".  A whole number, a shape, a colour or a
// yes or no that is not one is written in the general form, so that nothing
// is hidden.
QString figureText(const FigureValue& value, platform::Separators separators);

// The same written into `out`, which holds platform::NumberTextCapacity
// characters; returns the length.  Not for ShapeName, whose text is a name.
int writeFigureNumber(const FigureValue& value, platform::Separators separators, char16_t* out);

} // namespace model
