# Qt's headers and the standard ones the libraries share, precompiled once for
# each Qt module a library works at, in a holder target whose flags match the
# libraries' (the warnings and sanitizers of tessellon_options, Qt's
# definitions), and reused by each library:
#
#   tessellon_precompile_qt_headers(<library> CORE|WIDGETS)
#
# A library at another module (QtGui alone) or with flags of its own compiles
# its headers itself.
set(tessellon_qt_headers_CORE <QString> <QStringList> <QByteArray>
                              <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <vector>)
set(tessellon_qt_headers_WIDGETS ${tessellon_qt_headers_CORE} <QWidget> <QPainter> <QColor> <QFontMetricsF>
                                 <QVector> <QLabel> <QLineEdit>)
foreach(module CORE WIDGETS)
    string(TOLOWER "tessellon_qt_headers_${module}" holder)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/generated/${holder}.cpp" CONTENT "// Holds the precompiled headers.\n")
    add_library(${holder} OBJECT "${PROJECT_BINARY_DIR}/generated/${holder}.cpp")
    target_link_libraries(${holder} PRIVATE tessellon_options)
    target_precompile_headers(${holder} PRIVATE ${tessellon_qt_headers_${module}})
endforeach()
target_link_libraries(tessellon_qt_headers_core PRIVATE Qt6::Core)
target_link_libraries(tessellon_qt_headers_widgets PRIVATE Qt6::Widgets)

function(tessellon_precompile_qt_headers target module)
    string(TOLOWER "tessellon_qt_headers_${module}" holder)
    target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()
