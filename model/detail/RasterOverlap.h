#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace model {

// The overlap of two n x n rasters of one periodic cell (row by row, n even)
// for every whole-pixel offset, with real-to-complex transforms of FFTW3.
// FFTW is loaded on the first use (platform::AppError when it cannot be);
// plans are made once per size for the whole program and shared by all
// threads.  An object keeps its arrays from one call to the next, so that a
// repeated analysis of the same size touches no fresh memory; one object per
// thread.
class RasterOverlap {
public:
    RasterOverlap();
    ~RasterOverlap();
    RasterOverlap(const RasterOverlap&) = delete;
    RasterOverlap& operator=(const RasterOverlap&) = delete;

    // Computes the overlap; at(i, j) is then the sum over all pixels p of
    // first[p + (i, j)] * second[p], indices taken modulo n.
    void compute(const std::vector<double>& first, const std::vector<double>& second, int n);
    double at(int i, int j) const { return m_real[std::size_t(j) * std::size_t(m_n) + std::size_t(i)]; }

    // Gives the arrays back (after an unusually large raster).
    void release();

private:
    struct AlignedFree {
        void operator()(void* memory) const;
    };
    using Array = std::unique_ptr<double[], AlignedFree>;

    int m_n = 0;
    Array m_real;
    Array m_firstSpectrum; // interleaved complex numbers, n * (n/2 + 1) of them
    Array m_secondSpectrum;
};

} // namespace model
