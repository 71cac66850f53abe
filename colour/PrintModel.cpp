/*
 * Fits and evaluates a Yule–Nielsen-modified Neugebauer model in XYZ: per channel, a colour is the
 * area-weighted sum of each combination's value raised to 1/n, raised back to n. PrintModelFit
 * reads the primaries, single-ink ramps and two-ink patches of a CharacterisationSet; for a trial
 * n, build derives each ink's coverage curve on paper from its ramp and fitSpreading derives the
 * curve of each ink printed over each other ink from the two-ink patches. fit searches n for the
 * lowest mean ΔE00 over those patches. A model turns tone values into effective coverages, then
 * Demichel areas, then XYZ.
 */
#include "colour/PrintModel.h"

#include "colour/CharacterisationSet.h"
#include "colour/Colorimetry.h"
#include "colour/Demichel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace colour {

namespace {

using Channels = std::array<double, 3>;

Channels channelsOf(const Xyz& xyz) { return {xyz.x, xyz.y, xyz.z}; }

Channels roots(const Xyz& xyz, const Channels& n)
{
    const Channels values = channelsOf(xyz);
    Channels out;
    // Negative channels are held at 0 so the root stays real; with n = 2 a Y of 0.25 gives 0.5.
    for (int c = 0; c < 3; ++c)
        out[c] = std::pow(std::max(values[c], 0.0), 1.0 / n[c]);
    return out;
}

// The coverage iteration converges quickly: each ink's curves differ by a few
// percent from one another, so a few rounds settle it to well below 1e-4.
constexpr int SpreadingRounds = 6;

// Smoothing of the spreading curves: the weight of their second differences
// and of their pull towards the ink's curve on paper, against that of the
// patches (which sum to some tens per curve).
constexpr double Smoothness = 0.3;
constexpr double PullToPaper = 0.02;

// A single-ink patch: tone value in percent and measured XYZ.
struct RampPoint {
    double tone = 0;
    Xyz xyz;
};

// A two-ink patch: the ink indices in CMYK order with their tone values.
struct PairPatch {
    int first = 0;
    int second = 0;
    double firstTone = 0;
    double secondTone = 0;
    Xyz xyz;
};

struct CheckedPatch {
    InkValues tones{};
    Lab lab;
};

// Solves a small symmetric positive definite system by Gaussian elimination
// with partial pivoting; a singular pivot leaves its unknown at 0.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        }
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        if (std::abs(a[col][col]) < 1e-12)
            continue;
        for (std::size_t row = col + 1; row < n; ++row) {
            const double factor = a[row][col] / a[col][col];
            for (std::size_t k = col; k < n; ++k)
                a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    std::vector<double> x(n, 0.0);
    // Counts i down from n − 1 to 0 without wrapping the unsigned index.
    for (std::size_t i = n; i-- > 0;) {
        if (std::abs(a[i][i]) < 1e-12)
            continue;
        double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            sum -= a[i][k] * x[k];
        x[i] = sum / a[i][i];
    }
    return x;
}

} // namespace

// The fit, kept apart from the model it fills.
class PrintModelFit {
public:
    explicit PrintModelFit(const CharacterisationSet& set);
    PrintModel fit() const;

private:
    PrintModel build(const Channels& n) const;
    double meanError(const PrintModel& model) const;
    double errorFor(const Channels& n) const { return meanError(build(n)); }
    void fitSpreading(PrintModel& model) const;

    // Each combination's measured XYZ, indexed by its ink bit mask.
    std::array<Xyz, CombinationCount> m_primaries;
    std::array<std::vector<RampPoint>, InkCount> m_ramps;
    std::vector<PairPatch> m_pairs;
    std::vector<CheckedPatch> m_checked; // the ramps and the two-ink patches, for choosing n
};

PrintModelFit::PrintModelFit(const CharacterisationSet& set)
{
    for (int combination = 0; combination < CombinationCount; ++combination)
        m_primaries[std::size_t(combination)] = set.primary(combination).xyz;
    for (const MeasuredPatch& patch : set.patches) {
        int inks[InkCount];
        int count = 0;
        bool solidOnly = true;
        for (int ink = 0; ink < InkCount; ++ink) {
            // Tones are percentages; only inks that print count.
            if (patch.tones[ink] > 0) {
                inks[count++] = ink;
                solidOnly = solidOnly && patch.tones[ink] >= 100;
            }
        }
        // Paper, patches of three or four inks and solids alone are left out; a two-ink patch with
        // one solid and one tint is kept.
        if (count == 0 || count > 2 || solidOnly)
            continue;
        if (count == 1)
            m_ramps[std::size_t(inks[0])].push_back({patch.tones[inks[0]], patch.xyz});
        else
            m_pairs.push_back({inks[0], inks[1], patch.tones[inks[0]], patch.tones[inks[1]], patch.xyz});
        // The checked patches are the ramps and two-ink patches kept here, so the primaries do not
        // enter the error.
        m_checked.push_back({patch.tones, labFromXyz(patch.xyz)});
    }
    // Sorted by tone so the curve's knots rise.
    for (std::vector<RampPoint>& ramp : m_ramps)
        std::sort(ramp.begin(), ramp.end(),
                  [](const RampPoint& a, const RampPoint& b) { return a.tone < b.tone; });
}

PrintModel PrintModelFit::build(const Channels& n) const
{
    PrintModel model;
    model.m_exponents = n;
    for (int combination = 0; combination < CombinationCount; ++combination)
        model.m_roots[std::size_t(combination)] = roots(m_primaries[std::size_t(combination)], n);

    // Each ramp patch's coverage: the single-ink equation solved in the least
    // squares sense over X, Y and Z.
    const Channels& paper = model.m_roots[0];
    for (int ink = 0; ink < InkCount; ++ink) {
        const Channels& solid = model.m_roots[std::size_t(1 << ink)];
        std::vector<double> x{0.0};
        std::vector<double> y{0.0};
        double denominator = 0;
        for (int c = 0; c < 3; ++c)
            denominator += (solid[c] - paper[c]) * (solid[c] - paper[c]);
        for (const RampPoint& point : m_ramps[std::size_t(ink)]) {
            // Solids are skipped; the curve ends at the fixed knot (100, 1) added below.
            if (point.tone >= 100)
                continue;
            const Channels measured = roots(point.xyz, n);
            double numerator = 0;
            for (int c = 0; c < 3; ++c)
                numerator += (measured[c] - paper[c]) * (solid[c] - paper[c]);
            // The coverage projects the measured roots onto the line from paper to solid: in one
            // channel, paper 0.9, solid 0.3 and measured 0.6 give 0.5. Paper and solid alike give
            // a zero denominator, and the tone value then stands in.
            const double ratio = numerator / denominator;
            const double coverage = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : point.tone / 100.0;
            // A curve that falls back would make the coverages ambiguous; a
            // measured dip is noise.
            x.push_back(point.tone);
            // y starts at the knot (0, 0); coverages 0.2 then 0.18 give 0.2 and 0.2.
            y.push_back(std::max(coverage, y.back()));
        }
        x.push_back(100.0);
        y.push_back(1.0);
        model.m_onPaper[std::size_t(ink)] = ToneCurve(std::move(x), std::move(y));
    }
    // The spreading fit uses this curve's knots, so it must come after.
    fitSpreading(model);
    return model;
}

void PrintModelFit::fitSpreading(PrintModel& model) const
{
    // Normal equations of every curve "ink i on solid j", gathered over the
    // two-ink patches: each patch's two coverages come from the four-colour
    // Neugebauer equation (Gauss-Newton from the curves on paper), and the
    // coverage of ink i is (1 - a_j) f_i(t_i) + a_j g_ij(t_i).
    struct Normal {
        std::vector<std::vector<double>> a;
        std::vector<double> b;
    };
    std::array<std::array<Normal, InkCount>, InkCount> normals;
    for (int i = 0; i < InkCount; ++i) {
        // Each curve on ink shares the knots of the ink's curve on paper, so its system has one
        // unknown per knot.
        const std::size_t knots = model.m_onPaper[std::size_t(i)].knots().size();
        for (int j = 0; j < InkCount; ++j) {
            normals[i][j].a.assign(knots, std::vector<double>(knots, 0.0));
            normals[i][j].b.assign(knots, 0.0);
        }
    }
    std::vector<double> weights;
    // Adds one least-squares row for curve "i on j": coverage u is (1 − under) f(t) + under g(t),
    // linear in g's knot values through weights(tone), so the row is under times the weights
    // against the target u − (1 − under) f(t). Tones at 0 or 100 and a zero partner coverage say
    // nothing about g.
    auto addRow = [&](int i, int j, double tone, double under, double coverage) {
        const ToneCurve& onPaper = model.m_onPaper[std::size_t(i)];
        if (tone <= 0 || tone >= 100 || under <= 0)
            return;
        onPaper.weights(tone, weights);
        const double target = coverage - (1 - under) * onPaper(tone);
        // A patch whose colour overflows the arithmetic tells nothing.
        if (!std::isfinite(target) || !std::isfinite(under))
            return;
        Normal& normal = normals[i][j];
        // Accumulates AᵀA and Aᵀb of the rows, skipping knots the tone does not touch.
        for (std::size_t r = 0; r < weights.size(); ++r) {
            if (weights[r] == 0)
                continue;
            for (std::size_t c = 0; c < weights.size(); ++c)
                normal.a[r][c] += under * weights[r] * under * weights[c];
            normal.b[r] += under * weights[r] * target;
        }
    };
    const Channels& n = model.m_exponents;
    for (const PairPatch& patch : m_pairs) {
        const Channels& p0 = model.m_roots[0];
        const Channels& p1 = model.m_roots[std::size_t(1 << patch.first)];
        const Channels& p2 = model.m_roots[std::size_t(1 << patch.second)];
        const Channels& p12 = model.m_roots[std::size_t((1 << patch.first) | (1 << patch.second))];
        const Channels measured = roots(patch.xyz, n);
        // Gauss–Newton on the patch's two coverages in root space, starting from the curves on
        // paper.
        double u = model.m_onPaper[std::size_t(patch.first)](patch.firstTone);
        double v = model.m_onPaper[std::size_t(patch.second)](patch.secondTone);
        for (int round = 0; round < 8; ++round) {
            double jtj[2][2] = {{0, 0}, {0, 0}};
            double jtr[2] = {0, 0};
            for (int c = 0; c < 3; ++c) {
                // The bilinear Neugebauer prediction of one channel's root, with its derivatives
                // in u and v.
                const double model =
                    (1 - u) * (1 - v) * p0[c] + u * (1 - v) * p1[c] + (1 - u) * v * p2[c] + u * v * p12[c];
                const double du = (1 - v) * (p1[c] - p0[c]) + v * (p12[c] - p2[c]);
                const double dv = (1 - u) * (p2[c] - p0[c]) + u * (p12[c] - p1[c]);
                const double r = measured[c] - model;
                jtj[0][0] += du * du;
                jtj[0][1] += du * dv;
                jtj[1][1] += dv * dv;
                jtr[0] += du * r;
                jtr[1] += dv * r;
            }
            const double det = jtj[0][0] * jtj[1][1] - jtj[0][1] * jtj[0][1];
            // A near-singular 2 × 2 system, such as inks whose solids match paper in every
            // channel, stops the iteration where it stands.
            if (!(std::abs(det) > 1e-18))
                break;
            // Cramer's rule for the step; clamping keeps both coverages in 0..1.
            const double stepU = (jtr[0] * jtj[1][1] - jtr[1] * jtj[0][1]) / det;
            const double stepV = (jtr[1] * jtj[0][0] - jtr[0] * jtj[0][1]) / det;
            u = std::clamp(u + stepU, 0.0, 1.0);
            v = std::clamp(v + stepV, 0.0, 1.0);
        }
        // A solid's coverage is 1 whatever the fit found.
        if (patch.firstTone >= 100)
            u = 1;
        if (patch.secondTone >= 100)
            v = 1;
        // Each patch gives a row to both curves: the first ink over the second with v beneath, and
        // the reverse. A solid partner still serves as the ink beneath, though its own row is
        // dropped.
        addRow(patch.first, patch.second, patch.firstTone, v, u);
        addRow(patch.second, patch.first, patch.secondTone, u, v);
    }

    for (int i = 0; i < InkCount; ++i) {
        const ToneCurve& onPaper = model.m_onPaper[std::size_t(i)];
        const std::vector<double>& x = onPaper.knots();
        const std::size_t k = x.size();
        for (int j = 0; j < InkCount; ++j) {
            if (i == j)
                continue;
            Normal& normal = normals[i][j];
            // Smoothing: second differences (per unit of tone value) small,
            // and a weak pull to the curve on paper where no patch tells.
            for (std::size_t m = 1; m + 1 < k; ++m) {
                const double h1 = x[m] - x[m - 1];
                const double h2 = x[m + 1] - x[m];
                const double row[3] = {1 / h1, -(1 / h1 + 1 / h2), 1 / h2};
                const double scale = Smoothness * 10.0;
                for (int r = 0; r < 3; ++r) {
                    for (int c = 0; c < 3; ++c)
                        normal.a[m - 1 + std::size_t(r)][m - 1 + std::size_t(c)] +=
                            scale * row[r] * scale * row[c];
                }
            }
            for (std::size_t m = 0; m < k; ++m) {
                // 0.02² = 0.0004 on the diagonal keeps the system solvable where no patch has a
                // row and draws such knots to the curve on paper.
                normal.a[m][m] += PullToPaper * PullToPaper;
                normal.b[m] += PullToPaper * PullToPaper * onPaper.values()[m];
            }
            // The ends are fixed: no ink prints nothing, a solid covers all.
            const double fixed = 1e6;
            normal.a[0][0] += fixed;
            normal.a[k - 1][k - 1] += fixed;
            normal.b[k - 1] += fixed;
            std::vector<double> values = solve(normal.a, normal.b);
            // A non-finite value from a degenerate system falls back to the curve on paper.
            for (std::size_t m = 0; m < k; ++m)
                values[m] = std::isfinite(values[m]) ? std::clamp(values[m], 0.0, 1.0) : onPaper.values()[m];
            // The diagonal m_onInk[i][i] is never filled; effectiveCoverages never reads it.
            model.m_onInk[std::size_t(i)][std::size_t(j)] = ToneCurve(x, std::move(values));
        }
    }
}

double PrintModelFit::meanError(const PrintModel& model) const
{
    double sum = 0;
    for (const CheckedPatch& patch : m_checked)
        sum += deltaE00(labFromXyz(model.colourOfTones(patch.tones)), patch.lab);
    // With no checked patches every n scores 0 and the first candidate, n = 1, is kept.
    return m_checked.empty() ? 0 : sum / double(m_checked.size());
}

PrintModel PrintModelFit::fit() const
{
    // One n for all three first, over a coarse scale and then refined by
    // golden section in log n; then each channel's own in turn.
    const double candidates[] = {1, 1.5, 2, 2.5, 3, 4, 5, 6.5, 8, 10, 13, 16, 20};
    const int count = int(std::size(candidates));
    int best = 0;
    double bestError = errorFor({1, 1, 1});
    for (int i = 1; i < count; ++i) {
        const double error = errorFor({candidates[i], candidates[i], candidates[i]});
        if (error < bestError) {
            bestError = error;
            best = i;
        }
    }
    // Golden-section search on log n: each round keeps the side of the better inner point, reuses
    // that point and evaluates one new one; the better of the last two is returned.
    auto golden = [&](double low, double high, int rounds, auto&& error) {
        const double ratio = (std::sqrt(5.0) - 1) / 2;
        double a = std::log(low);
        double b = std::log(high);
        double c = b - ratio * (b - a);
        double d = a + ratio * (b - a);
        double ec = error(std::exp(c));
        double ed = error(std::exp(d));
        for (int round = 0; round < rounds; ++round) {
            if (ec < ed) {
                b = d;
                d = c;
                ed = ec;
                c = b - ratio * (b - a);
                ec = error(std::exp(c));
            } else {
                a = c;
                c = d;
                ec = ed;
                d = a + ratio * (b - a);
                ed = error(std::exp(d));
            }
        }
        return ec < ed ? std::make_pair(std::exp(c), ec) : std::make_pair(std::exp(d), ed);
    };
    Channels n{candidates[best], candidates[best], candidates[best]};
    {
        // The bracket runs between the best candidate's neighbours, held to the table's ends: best
        // n = 2 searches 1.5..2.5. The result replaces the scan's value only if it is better.
        const auto [value, error] = golden(candidates[std::max(best - 1, 0)],
                                           candidates[std::min(best + 1, count - 1)], 8, [&](double v) {
                                               return errorFor({v, v, v});
                                           });
        if (error < bestError) {
            n = {value, value, value};
            bestError = error;
        }
    }
    // Each channel is searched within a factor 1.6 either way while the others stay, twice over.
    // Every evaluation rebuilds the model with its spreading fit: 13 + 10 + 54 = 77 builds before
    // the last.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < 3; ++c) {
            const auto [value, error] = golden(n[c] / 1.6, n[c] * 1.6, 7, [&](double v) {
                Channels trial = n;
                trial[c] = v;
                return errorFor(trial);
            });
            if (error < bestError) {
                n[c] = value;
                bestError = error;
            }
        }
    }
    // The chosen n is built once more, since only errors were kept.
    return build(n);
}

PrintModel PrintModel::fit(const CharacterisationSet& set) { return PrintModelFit(set).fit(); }

InkValues PrintModel::effectiveCoverages(const InkValues& tones) const
{
    // Each ink's curve on paper and on each other ink, at its own tone value.
    InkValues onPaper{};
    std::array<InkValues, InkCount> onInk{};
    InkValues coverages{};
    for (int i = 0; i < InkCount; ++i) {
        // The clamped tone reads the curves, while the raw tone decides solids below.
        const double tone = std::clamp(tones[i], 0.0, 100.0);
        onPaper[i] = tone <= 0 ? 0.0 : m_onPaper[std::size_t(i)](tone);
        for (int j = 0; j < InkCount; ++j)
            onInk[i][j] = i == j || tone <= 0 ? 0.0 : m_onInk[std::size_t(i)][std::size_t(j)](tone);
        coverages[i] = onPaper[i];
    }
    for (int round = 0; round < SpreadingRounds; ++round) {
        InkValues next{};
        for (int i = 0; i < InkCount; ++i) {
            // Inks with no coverage on paper stay at 0 and solids at 1 in every round.
            if (onPaper[i] <= 0 || tones[i] >= 100) {
                next[i] = tones[i] >= 100 ? 1.0 : 0.0;
                continue;
            }
            // Over the combinations of the other inks that lie beneath: the
            // curve on paper where none does, else the mean of the curves
            // on the inks there, each weighted by the combination's area.
            double coverage = 0;
            // Cyan under magenta at 0.5 and no yellow or black gets 0.5 of its curve on paper plus
            // 0.5 of its curve on magenta; combinations holding an absent ink have zero area and
            // are skipped.
            for (int under = 0; under < CombinationCount; ++under) {
                if ((under >> i) & 1)
                    continue;
                double area = 1;
                double curve = 0;
                int inks = 0;
                for (int j = 0; j < InkCount; ++j) {
                    if (j == i)
                        continue;
                    if ((under >> j) & 1) {
                        area *= coverages[j];
                        curve += onInk[i][j];
                        ++inks;
                    } else {
                        area *= 1 - coverages[j];
                    }
                }
                if (area > 0)
                    coverage += area * (inks == 0 ? onPaper[i] : curve / inks);
            }
            next[i] = std::clamp(coverage, 0.0, 1.0);
        }
        // All inks update together from the last round's coverages.
        coverages = next;
    }
    return coverages;
}

Xyz PrintModel::colourOfAreas(const CombinationAreas& areas) const
{
    // Area-weighted sum of the combinations' roots, raised back to n per channel; a negative sum
    // is held at 0.
    Channels sums{0, 0, 0};
    for (int combination = 0; combination < CombinationCount; ++combination) {
        const double area = areas[std::size_t(combination)];
        for (int c = 0; c < 3; ++c)
            sums[c] += area * m_roots[std::size_t(combination)][c];
    }
    Channels out;
    for (int c = 0; c < 3; ++c)
        out[c] = std::pow(std::max(sums[c], 0.0), m_exponents[c]);
    return {out[0], out[1], out[2]};
}

Xyz PrintModel::colourOfTones(const InkValues& tones) const
{
    // Tone values pass through ink spreading before Demichel.
    return colourOfAreas(demichelAreas(effectiveCoverages(tones)));
}

Xyz PrintModel::colourOfCoverages(const InkValues& coverages) const
{
    // Coverages are used as given, clamped to 0..1, without the spreading curves.
    InkValues clamped;
    for (int ink = 0; ink < InkCount; ++ink)
        clamped[ink] = std::clamp(coverages[ink], 0.0, 1.0);
    return colourOfAreas(demichelAreas(clamped));
}

} // namespace colour
