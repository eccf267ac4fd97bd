# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build made on Linux with MinGW-w64 against a static Qt (scripts/build-windows.sh):
# velandor.exe is one file, with Qt, MinGW's runtime, the faces and Qt's French texts inside. Its
# tests run as Windows programs under Wine.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()

# Small: every function and datum in a section of its own, as in Qt's objects, so that the
# program's link keeps only what it reaches (app/CMakeLists.txt). No link-time optimisation: it
# would compile every object of Qt twice, for a program under 0.1 % smaller.
add_compile_options(-ffunction-sections -fdata-sections)
# MinGW's runtime inside too (libgcc, libstdc++, winpthreads): nothing to ship beside the program.
add_link_options(-static)

# The same bytes from any clone: no build path in the objects, no time in the executables.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
add_link_options(LINKER:--no-insert-timestamp)

# A Wine prefix of the build's own, so that the tests never touch the user's ~/.wine. Qt Test
# writes to the debugger output when there is no console: the WINE prefix of a variable sets it
# in the program's environment without the prefix.
set(VELANDOR_WINE_TEST_ENVIRONMENT
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEQT_FORCE_STDERR_LOGGING=1")

# The versions in the packages' names and records (scripts/package-windows.sh reads them).
file(WRITE ${PROJECT_BINARY_DIR}/product-version.txt "${VELANDOR_PRODUCT_VERSION}")
file(WRITE ${PROJECT_BINARY_DIR}/file-version.txt "${PROJECT_VERSION}")

# Every program of the build at its top, as in the shipped folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
