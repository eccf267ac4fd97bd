# SPDX-License-Identifier: GPL-3.0-or-later
# The portable Linux build, against a static Qt (scripts/build-linux.sh): velandor is one file that
# runs on any distribution with glibc 2.34 or later, needing of the system only what every desktop
# has (libX11, libxcb and its extensions, fontconfig, FreeType, zlib, D-Bus).
# scripts/package-linux.sh checks what it needs.

# Small: every function and datum in a section of its own, as in Qt's objects, so that the link
# keeps only what it reaches (app/CMakeLists.txt).
add_compile_options(-ffunction-sections -fdata-sections)

# The same bytes from any clone: no build path in the objects.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# Libraries a desktop may lack are linked in from their static archives: the xcb utility
# libraries the xcb platform uses, named before Qt is found (its FindXCB keeps a library already
# named), yaml-cpp and SQLite.
function(velandor_static_archive variable name)
    find_library(${variable} NAMES lib${name}.a REQUIRED NO_CACHE)
    set(${variable} ${${variable}} PARENT_SCOPE)
endfunction()
velandor_static_archive(xcb_util_archive xcb-util)
foreach(component_library ICCCM:xcb-icccm IMAGE:xcb-image KEYSYMS:xcb-keysyms
                          RENDERUTIL:xcb-render-util)
    string(REPLACE ":" ";" pair ${component_library})
    list(GET pair 0 component)
    list(GET pair 1 library)
    velandor_static_archive(archive_${component} ${library})
    set(XCB_${component}_LIBRARY ${archive_${component}} CACHE FILEPATH "" FORCE)
endforeach()

# xkbcommon and xkbcommon-x11 (of one version: scripts/build-linux.sh builds both), and
# libxcb-xkb, which only xkbcommon-x11 needs: not on every desktop either.
set(VELANDOR_XKBCOMMON_ARCHIVES "" CACHE PATH
    "Folder of the static libxkbcommon.a and libxkbcommon-x11.a (scripts/build-linux.sh)")
if(NOT EXISTS ${VELANDOR_XKBCOMMON_ARCHIVES}/libxkbcommon-x11.a)
    message(FATAL_ERROR "VELANDOR_XKBCOMMON_ARCHIVES names no folder with libxkbcommon-x11.a: "
                        "the portable build is made by scripts/build-linux.sh")
endif()
velandor_static_archive(archive_XCB_XKB xcb-xkb)
set(XCB_XKB_LIBRARY ${archive_XCB_XKB} CACHE FILEPATH "" FORCE)
set(XKB_LIBRARY ${VELANDOR_XKBCOMMON_ARCHIVES}/libxkbcommon.a CACHE FILEPATH "" FORCE)
set(pkgcfg_lib_XKB_COMMON_X11_xkbcommon-x11 ${VELANDOR_XKBCOMMON_ARCHIVES}/libxkbcommon-x11.a
    CACHE FILEPATH "" FORCE)

find_package(yaml-cpp REQUIRED)
velandor_static_archive(yaml_cpp_archive yaml-cpp)
foreach(target yaml-cpp yaml-cpp::yaml-cpp)
    if(TARGET ${target})
        get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
        foreach(configuration ${configurations})
            set_target_properties(${target} PROPERTIES
                IMPORTED_LOCATION_${configuration} ${yaml_cpp_archive})
        endforeach()
        set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${yaml_cpp_archive})
    endif()
endforeach()

# SQLite's archive needs the maths library (its SQL functions) of the system's C library; dlopen
# and the threads are the C library's own since glibc 2.34.
find_package(SQLite3 REQUIRED)
velandor_static_archive(sqlite_archive sqlite3)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${sqlite_archive}
                      INTERFACE_LINK_LIBRARIES m)

# xcb-image's archive calls into xcb-util, and xkbcommon-x11's into xcb-xkb and xkbcommon, which
# have no shared copy to pull them in: they go last on every link line, in that order.
set(CMAKE_CXX_STANDARD_LIBRARIES
    "${xcb_util_archive} ${VELANDOR_XKBCOMMON_ARCHIVES}/libxkbcommon-x11.a ${archive_XCB_XKB} ${VELANDOR_XKBCOMMON_ARCHIVES}/libxkbcommon.a")

# Every program of the build at its top, as in the shipped folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
