/*
 * Opens Little CMS 2 at run time and fills a table of its functions: instance() builds the one
 * shared table in a function-local static, and the constructor opens the file and resolves each
 * symbol through resolve(), which closes the handle and throws at the first symbol missing.
 */
#include "colour/LcmsLibrary.h"

#include "colour/ColourError.h"

#include <dlfcn.h>

#include <memory>

namespace colour {

QString lcmsFileName()
{
    const QString chosen = qEnvironmentVariable("TESSELLON_LCMS");
    // An empty value counts as unset.
    return chosen.isEmpty() ? QString::fromLatin1(LcmsSoname) : chosen;
}

const LcmsLibrary& LcmsLibrary::instance()
{
    // A failed load is remembered, so that every request reports it the same
    // way instead of trying the loader again.
    static const auto loaded = []() -> std::pair<std::unique_ptr<LcmsLibrary>, QString> {
        // The lambda catches the error so that the static still completes; an exception escaping a
        // static's initialiser would leave it uninitialised, and the load would be tried again on
        // the next call.
        try {
            return {std::make_unique<LcmsLibrary>(lcmsFileName()), QString()};
        } catch (const ColourError& error) {
            return {nullptr, error.detail()};
        }
    }();
    // The file is named afresh from the environment, with the reason kept from the first attempt.
    if (!loaded.first)
        throw ColourError(ColourError::Kind::LibraryMissing, lcmsFileName(), loaded.second);
    return *loaded.first;
}

LcmsLibrary::LcmsLibrary(const QString& fileName)
    : m_fileName(fileName)
{
    // RTLD_NOW binds all the library's references at once, so an unresolvable dependency fails
    // here rather than at a later call.
    m_handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        throw ColourError(ColourError::Kind::LibraryMissing, fileName,
                          QString::fromLocal8Bit(reason ? reason : "unknown reason"));
    }
    resolve(d50Xyz, "cmsD50_XYZ");
    resolve(xyzToLab, "cmsXYZ2Lab");
    resolve(labToXyz, "cmsLab2XYZ");
    resolve(deltaE2000, "cmsCIE2000DeltaE");
    resolve(createLab4Profile, "cmsCreateLab4Profile");
    resolve(createSrgbProfile, "cmsCreate_sRGBProfile");
    resolve(createTransform, "cmsCreateTransform");
    resolve(deleteTransform, "cmsDeleteTransform");
    resolve(doTransform, "cmsDoTransform");
    resolve(closeProfile, "cmsCloseProfile");
    resolve(createContext, "cmsCreateContext");
    resolve(deleteContext, "cmsDeleteContext");
    resolve(contextUserData, "cmsGetContextUserData");
    resolve(setLogErrorHandler, "cmsSetLogErrorHandlerTHR");
    resolve(it8LoadFromFile, "cmsIT8LoadFromFile");
    resolve(it8LoadFromMem, "cmsIT8LoadFromMem");
    resolve(it8Free, "cmsIT8Free");
    resolve(it8Property, "cmsIT8GetProperty");
    resolve(it8PropertyNumber, "cmsIT8GetPropertyDbl");
    resolve(it8Fields, "cmsIT8EnumDataFormat");
    resolve(it8Value, "cmsIT8GetDataRowCol");
}

template <typename Function>
void LcmsLibrary::resolve(Function& function, const char* symbol)
{
    dlerror();
    void* address = dlsym(m_handle, symbol);
    if (!address) {
        // A constructor that throws runs no destructor, so the handle is closed here.
        dlclose(m_handle);
        m_handle = nullptr;
        throw ColourError(ColourError::Kind::LibraryMissing, m_fileName,
                          QStringLiteral("it lacks the function %1").arg(QLatin1String(symbol)));
    }
    function = reinterpret_cast<Function>(address);
}

} // namespace colour
