#include "model/detail/FftwLibrary.h"

#include "numbers/AppError.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace model {

const FftwLibrary& FftwLibrary::instance()
{
    // A failed load is remembered, so that every analysis reports it the same
    // way instead of trying the loader again; memory running out
    // (std::bad_alloc) is not, and the next analysis tries again.
    static const auto loaded =
        []() -> std::pair<std::unique_ptr<FftwLibrary>, std::optional<platform::AppError>> {
        try {
            return {std::make_unique<FftwLibrary>(QString::fromLatin1(FftwSoname)), std::nullopt};
        } catch (const platform::AppError& error) {
            return {nullptr, error};
        }
    }();
    if (!loaded.first)
        throw *loaded.second;
    return *loaded.first;
}

FftwLibrary::FftwLibrary(const QString& fileName)
    : m_fileName(fileName)
{
    m_handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        // The loader cannot map the library when memory is short; that is
        // no reason to give up on it for good.  (A few megabytes: more than
        // the library maps.)
        checkMemoryFor(16 << 20);
        throw platform::AppError(platform::ErrorKind::LibraryMissing,
                                 {fileName, QString::fromLocal8Bit(reason ? reason : "unknown reason")});
    }
    resolve(planR2c, "fftw_plan_dft_r2c_2d");
    resolve(planC2r, "fftw_plan_dft_c2r_2d");
    resolve(executeR2c, "fftw_execute_dft_r2c");
    resolve(executeC2r, "fftw_execute_dft_c2r");
}

void checkMemoryFor(std::size_t bytes)
{
    // Through a volatile pointer, so that the compiler keeps the pair.
    void* volatile block = std::malloc(bytes);
    if (!block)
        throw std::bad_alloc();
    std::free(block);
}

template <typename Function>
void FftwLibrary::resolve(Function& function, const char* symbol)
{
    dlerror();
    void* address = dlsym(m_handle, symbol);
    if (!address) {
        dlclose(m_handle);
        m_handle = nullptr;
        throw platform::AppError(platform::ErrorKind::LibraryIncomplete, {m_fileName, QLatin1String(symbol)});
    }
    function = reinterpret_cast<Function>(address);
}

} // namespace model
