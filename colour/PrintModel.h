#pragma once

#include "colour/ColourTypes.h"
#include "colour/ToneCurve.h"

#include <array>

namespace colour {

struct CharacterisationSet;

// The colour a press prints, after the Yule-Nielsen modified Neugebauer model
// in XYZ: each of X, Y and Z is (sum of a_k P_k^(1/n))^n over the sixteen ink
// combinations k, whose colours P_k are the data set's paper, solids and solid
// overprints and whose areas a_k come from the inks' effective coverages
// (Demichel) or, for a same-angle pair, from the overlap of its dots.
//
// Everything is fitted to the data set's paper, solids, single-ink ramps and
// two-ink patches; the patches with three or four inks are left for checking:
//  - an n for each of X, Y and Z, chosen for the least mean ΔE00 over the
//    ramps and the two-ink patches;
//  - each ink's effective coverage against its tone value on paper, from its
//    ramp (the single-ink equation solved for the coverage);
//  - ink spreading: each ink's curve where it lands on each other ink, fitted
//    by least squares to the coverages the two-ink patches show, smoothed.
//    An ink's coverage is its curves weighted by the Demichel areas of the
//    inks beneath it; those depend on the coverages themselves, so the
//    coverages are found by a fixed-point iteration.
class PrintModel {
public:
    static PrintModel fit(const CharacterisationSet& set);

    // Effective coverages (0..1) of nominal tone values (0..100).
    InkValues effectiveCoverages(const InkValues& tones) const;

    // The colour of paper covered by the ink combinations in these shares.
    Xyz colourOfAreas(const CombinationAreas& areas) const;

    // The colour of nominal tone values (0..100), ink spreading included.
    Xyz colourOfTones(const InkValues& tones) const;

    // The colour of effective coverages (0..1) printed at different angles.
    Xyz colourOfCoverages(const InkValues& coverages) const;

    const std::array<double, 3>& exponents() const { return m_exponents; }

    // The curves: ink on paper, and ink `ink` landing on solid `under`.
    const ToneCurve& curveOnPaper(Ink ink) const { return m_onPaper[std::size_t(ink)]; }
    const ToneCurve& curveOnInk(Ink ink, Ink under) const
    {
        return m_onInk[std::size_t(ink)][std::size_t(under)];
    }

private:
    friend class PrintModelFit;

    std::array<double, 3> m_exponents{1, 1, 1};
    std::array<std::array<double, 3>, CombinationCount> m_roots{}; // P_k^(1/n) for X, Y, Z
    std::array<ToneCurve, InkCount> m_onPaper;
    std::array<std::array<ToneCurve, InkCount>, InkCount> m_onInk;
};

} // namespace colour
