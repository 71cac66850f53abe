#pragma once

#include <QString>

#include <lcms2.h>

// Little CMS 2, opened with dlopen the first time the colour layer needs it.
// The programs do not link it: the main window starts without it, and only a
// colour request or the ink build window pays for loading it.  Only the
// declarations come from lcms2.h; the colour layer calls the library through
// this table alone.
namespace colour {

class LcmsLibrary {
public:
    // The shared library every caller uses, opened on the first call; throws
    // ColourError LibraryMissing on this and every later call when it cannot
    // be opened.
    static const LcmsLibrary& instance();

    // Opens `fileName` (a soname or a path); throws ColourError
    // LibraryMissing naming the file and the loader's reason when it or one
    // of its functions is missing.  Never closed: the transforms made with it
    // live as long as the program.
    explicit LcmsLibrary(const QString& fileName);

    LcmsLibrary(const LcmsLibrary&) = delete;
    LcmsLibrary& operator=(const LcmsLibrary&) = delete;

    // Colorimetry.
    decltype(&cmsD50_XYZ) d50Xyz = nullptr;
    decltype(&cmsXYZ2Lab) xyzToLab = nullptr;
    decltype(&cmsLab2XYZ) labToXyz = nullptr;
    decltype(&cmsCIE2000DeltaE) deltaE2000 = nullptr;
    decltype(&cmsCreateLab4Profile) createLab4Profile = nullptr;
    decltype(&cmsCreate_sRGBProfile) createSrgbProfile = nullptr;
    decltype(&cmsCreateTransform) createTransform = nullptr;
    decltype(&cmsDeleteTransform) deleteTransform = nullptr;
    decltype(&cmsDoTransform) doTransform = nullptr;
    decltype(&cmsCloseProfile) closeProfile = nullptr;
    // The data sets' reader.
    decltype(&cmsCreateContext) createContext = nullptr;
    decltype(&cmsDeleteContext) deleteContext = nullptr;
    decltype(&cmsGetContextUserData) contextUserData = nullptr;
    decltype(&cmsSetLogErrorHandlerTHR) setLogErrorHandler = nullptr;
    decltype(&cmsIT8LoadFromFile) it8LoadFromFile = nullptr;
    decltype(&cmsIT8LoadFromMem) it8LoadFromMem = nullptr;
    decltype(&cmsIT8Free) it8Free = nullptr;
    decltype(&cmsIT8GetProperty) it8Property = nullptr;
    decltype(&cmsIT8GetPropertyDbl) it8PropertyNumber = nullptr;
    decltype(&cmsIT8EnumDataFormat) it8Fields = nullptr;
    decltype(&cmsIT8GetDataRowCol) it8Value = nullptr;

private:
    template <typename Function>
    void resolve(Function& function, const char* symbol);

    void* m_handle = nullptr;
    QString m_fileName;
};

// The library every caller uses (LcmsLibrary::instance()).
inline const LcmsLibrary& lcms() { return LcmsLibrary::instance(); }

// Little CMS 2's soname on Debian.
inline constexpr const char* LcmsSoname = "liblcms2.so.2";

// The library to open instead of LcmsSoname: $TESSELLON_LCMS when set (a
// soname or a path), so that a test can show what a system without it sees.
QString lcmsFileName();

} // namespace colour
