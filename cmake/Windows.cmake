# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build made on Linux with MinGW-w64 (scripts/build-windows.sh): its tests run as
# Windows programs under Wine, with Qt's and MinGW's DLLs found where they were built.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()

# MinGW's own runtime, which the program and Qt need beside them.
set(VELANDOR_MINGW_RUNTIME_DLLS)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "MinGW runtime ${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND VELANDOR_MINGW_RUNTIME_DLLS "${path}")
endforeach()

# Where Wine finds those DLLs for the tests (Windows paths through drive Z:, ';'-separated), and
# a Wine prefix of the build's own so that the tests never touch the user's ~/.wine. Qt Test
# writes to the debugger output when there is no console: the WINE prefix of a variable sets it
# in the program's environment without the prefix.
set(wine_path "Z:${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(dll ${VELANDOR_MINGW_RUNTIME_DLLS})
    get_filename_component(dir "${dll}" DIRECTORY)
    string(APPEND wine_path "\\;Z:${dir}")
endforeach()
set(VELANDOR_WINE_TEST_ENVIRONMENT
    "WINEPATH=${wine_path}"
    "WINEPREFIX=${PROJECT_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEQT_FORCE_STDERR_LOGGING=1")

# The versions in the packages' names and records (scripts/build-windows.sh reads them).
file(WRITE ${PROJECT_BINARY_DIR}/product-version.txt "${VELANDOR_PRODUCT_VERSION}")
file(WRITE ${PROJECT_BINARY_DIR}/file-version.txt "${PROJECT_VERSION}")

# Every program of the build at its top, beside the DLLs, plugins, Qt's French texts and the faces
# it needs, as in the shipped folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The design's face and its outline companion, from fonts-wine (scripts/install-deps.sh installs
# it). Windows has no face of either that Qt can use, so the program carries them in a "fonts"
# folder beside it and loads them at start-up.
foreach(face ms_sans_serif.ttf tahoma.ttf)
    if(NOT EXISTS /usr/share/wine/fonts/${face})
        message(FATAL_ERROR "/usr/share/wine/fonts/${face} not found: install fonts-wine "
                            "(scripts/install-deps.sh)")
    endif()
    file(COPY /usr/share/wine/fonts/${face} DESTINATION ${PROJECT_BINARY_DIR}/fonts)
endforeach()
