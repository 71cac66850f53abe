#pragma once

#include <QString>

#include <fftw3.h>

#include <cstddef>

// FFTW3 (double precision), opened with dlopen the first time an analysis
// needs a transform.  The programs do not link it: the main window starts
// without it, and only an analysis that takes the raster path pays for
// loading it.  Only the declarations come from fftw3.h.
namespace model {

class FftwLibrary {
public:
    // The shared library every caller uses, opened on the first call; throws
    // platform::AppError on this and every later call when it cannot be opened.
    static const FftwLibrary& instance();

    // Opens `fileName` (a soname or a path); throws platform::AppError naming
    // the file and the loader's reason when it or one of its functions is
    // missing, std::bad_alloc when it could not be mapped for want of memory.  Never closed: plans made with
    // it live as long as the program.
    explicit FftwLibrary(const QString& fileName);

    FftwLibrary(const FftwLibrary&) = delete;
    FftwLibrary& operator=(const FftwLibrary&) = delete;

    // FFTW's planner is not thread-safe: callers hold a lock around it.  The
    // new-array execute functions are, on arrays aligned as the planner's were.
    decltype(&fftw_plan_dft_r2c_2d) planR2c = nullptr;
    decltype(&fftw_plan_dft_c2r_2d) planC2r = nullptr;
    decltype(&fftw_execute_dft_r2c) executeR2c = nullptr;
    decltype(&fftw_execute_dft_c2r) executeC2r = nullptr;

private:
    template <typename Function>
    void resolve(Function& function, const char* symbol);

    void* m_handle = nullptr;
    QString m_fileName;
};

// Takes a block of `bytes` and gives it back at once; throws std::bad_alloc
// when the system cannot give that much.  FFTW ends the program when an
// allocation of its own fails, so its callers check for room first.
void checkMemoryFor(std::size_t bytes);

// The soname of FFTW3's double-precision library on Debian.
inline constexpr const char* FftwSoname = "libfftw3.so.3";

} // namespace model
