#include "model/detail/RasterOverlap.h"

#include "model/detail/FftwLibrary.h"
#include "numbers/AppError.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

namespace model {

namespace {

// FFTW's new-array execute functions want arrays aligned as the planner's
// were: all of them on a 64-byte boundary.
constexpr std::size_t Alignment = 64;

double* alignedDoubles(std::size_t count)
{
    const std::size_t bytes = (count * sizeof(double) + Alignment - 1) / Alignment * Alignment;
    void* memory = std::aligned_alloc(Alignment, bytes);
    if (!memory)
        throw std::bad_alloc();
    return static_cast<double*>(memory);
}

fftw_complex* asComplex(double* array) { return reinterpret_cast<fftw_complex*>(array); }

// FFTW takes the memory its planner (and, for sizes other than powers of two,
// its transforms) work in from the system itself, and ends the program when
// it gets none.  So before each such call a block larger than what FFTW was
// measured to take at once (about a megabyte at 256 points, 2 MB at 2048) is
// taken and given back: when even that fails, the analysis ends with
// std::bad_alloc instead.
void checkFftwHeadroom(int n)
{
    checkMemoryFor(std::max<std::size_t>(8 << 20, 16 * std::size_t(n) * std::size_t(n)));
}

// FFTW's transforms of a power of two run in the arrays they are given; other
// sizes may take buffers on every call.
bool transformsAllocate(int n) { return (n & (n - 1)) != 0; }

struct Plans {
    fftw_plan forward = nullptr;  // n x n real to n x (n/2 + 1) complex
    fftw_plan backward = nullptr; // and back, scaled by n * n
};

// One pair of plans per raster size, made on first use and kept for the
// program's life.  FFTW's planner is not thread-safe; its execute functions are.
Plans plansFor(const FftwLibrary& fftw, int n)
{
    static std::mutex mutex;
    // Never destroyed: the plans live until the program ends, and a map torn
    // down at exit would leave them unreachable for a leak checker.
    static auto* const plans = new std::map<int, Plans>;
    const std::lock_guard<std::mutex> lock(mutex);
    Plans& found = (*plans)[n];
    if (!found.forward || !found.backward) {
        const std::size_t realCount = std::size_t(n) * std::size_t(n);
        const std::size_t complexCount = std::size_t(n) * std::size_t(n / 2 + 1);
        const std::unique_ptr<double, void (*)(void*)> real(alignedDoubles(realCount), std::free);
        const std::unique_ptr<double, void (*)(void*)> spectrum(alignedDoubles(2 * complexCount), std::free);
        checkFftwHeadroom(n);
        // FFTW_ESTIMATE leaves the arrays alone and plans at once, so the
        // first analysis of a size costs no measuring.
        found.forward = fftw.planR2c(n, n, real.get(), asComplex(spectrum.get()), FFTW_ESTIMATE);
        found.backward = fftw.planC2r(n, n, asComplex(spectrum.get()), real.get(), FFTW_ESTIMATE);
        if (!found.forward || !found.backward)
            throw platform::AppError(platform::ErrorKind::TransformUnplanned, double(n));
    }
    return found;
}

} // namespace

void RasterOverlap::AlignedFree::operator()(void* memory) const { std::free(memory); }

RasterOverlap::RasterOverlap() = default;
RasterOverlap::~RasterOverlap() = default;

void RasterOverlap::compute(const std::vector<double>& first, const std::vector<double>& second, int n)
{
    const FftwLibrary& fftw = FftwLibrary::instance();
    const Plans plans = plansFor(fftw, n);
    const std::size_t realCount = std::size_t(n) * std::size_t(n);
    const std::size_t complexCount = std::size_t(n) * std::size_t(n / 2 + 1);
    if (n != m_n) {
        release();
        m_real.reset(alignedDoubles(realCount));
        m_firstSpectrum.reset(alignedDoubles(2 * complexCount));
        m_secondSpectrum.reset(alignedDoubles(2 * complexCount));
        m_n = n;
    }

    if (transformsAllocate(n))
        checkFftwHeadroom(n);
    std::copy(first.begin(), first.begin() + std::ptrdiff_t(realCount), m_real.get());
    fftw.executeR2c(plans.forward, m_real.get(), asComplex(m_firstSpectrum.get()));
    std::copy(second.begin(), second.begin() + std::ptrdiff_t(realCount), m_real.get());
    fftw.executeR2c(plans.forward, m_real.get(), asComplex(m_secondSpectrum.get()));

    // The transform of the overlap is the first spectrum times the conjugate
    // of the second; the inverse transform scales it by n * n.
    const double scale = 1.0 / double(realCount);
    double* a = m_firstSpectrum.get();
    const double* b = m_secondSpectrum.get();
    for (std::size_t k = 0; k < 2 * complexCount; k += 2) {
        const double re = a[k] * b[k] + a[k + 1] * b[k + 1];
        const double im = a[k + 1] * b[k] - a[k] * b[k + 1];
        a[k] = re * scale;
        a[k + 1] = im * scale;
    }
    fftw.executeC2r(plans.backward, asComplex(m_firstSpectrum.get()), m_real.get());
}

void RasterOverlap::release()
{
    m_real.reset();
    m_firstSpectrum.reset();
    m_secondSpectrum.reset();
    m_n = 0;
}

} // namespace model
