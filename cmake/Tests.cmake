# SPDX-License-Identifier: GPL-3.0-or-later
# How a test is registered. Three kinds, one function each:
#
# velandor_add_test(NAME SOURCES files... LIBS libs... [TIMEOUT s] [GUI] [XVFB] [WM] [WM_ONLY])
#   a Qt Test program, NAME.
#   GUI  runs it on Qt's offscreen platform;
#   XVFB registers a second run of the same program on an X server of its own (Xvfb, started by
#        tests/with-x-server.sh), where windows really get activated and focused (NAME_xvfb);
#   WM   registers that second run with a real window manager on the display instead (xfwm4,
#        started by tests/with-window-manager.sh), where frames, placement, stacking and the
#        pointer are real (NAME_wm);
#   WM_ONLY  registers only that run, for a test that means nothing without a window manager.
#   GAME_MODE  registers only runs in Game Mode (the environment gamescope gives its programs),
#        on X servers of their own with the screens of a Steam Deck, of a TV and of the Deck's panel
#        upright (NAME_1280x800, NAME_1920x1080, NAME_800x1280).
# velandor_add_test_run(NAME RUN_OF test [ENVIRONMENT vars...] [TIMEOUT s] [GUI])
#   runs the program of an earlier `test` once more, with `vars` added to its environment: the
#   same suite at another scale or resolution.
# velandor_add_script_test(NAME SCRIPT file [ARGS args...] [TIMEOUT s])
#   runs a bash script of the current folder, for a test that drives a whole program from outside.
#
# In the Windows build every test program is a Windows program run by Wine (the crosscompiling
# emulator) on the display that runs ctest, with the platform the program itself chooses there:
# GUI, XVFB and WM change nothing.
#
# A Qt Test program that skips a test still exits 0; its "SKIP" lines make CTest report the test
# as skipped instead of passed (a failure stays a failure). scripts/test.sh lists the skipped
# tests, and fails under CI. Every run of a test carries this property.
set(VELANDOR_SKIP_OUTPUT "\nSKIP   : ")
set(VELANDOR_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)
# Every X server of the suite is started by this runner: each picks its own display and admits
# only its own program, so that tests run side by side never meet.
set(VELANDOR_X_SERVER ${VELANDOR_TESTS_DIR}/with-x-server.sh)

# Registers one run of a test: NAME, its time limit (60 s when empty), the environment it runs in,
# then the command.
function(_velandor_add_run name timeout environment)
    if(NOT timeout)
        set(timeout 60)
    endif()
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout}
                         SKIP_REGULAR_EXPRESSION "${VELANDOR_SKIP_OUTPUT}")
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()

# The test program itself: built with Qt Test, the shared helpers and the facts tests compare to.
function(_velandor_add_test_program name sources libs)
    string(REPLACE ";" "," icon_sizes "${VELANDOR_ICON_SIZES}")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE Qt6::Test ${libs})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PRIVATE ${VELANDOR_TESTS_DIR}/support)
    target_compile_definitions(${name} PRIVATE
        VELANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VELANDOR_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
        # The project's version, for the tests that check every text showing it.
        VELANDOR_PRODUCT_VERSION="${VELANDOR_PRODUCT_VERSION}"
        VELANDOR_FILE_VERSION="${PROJECT_VERSION}"
        VELANDOR_ICON_SIZES=${icon_sizes})
    velandor_warnings(${name})
    if(Qt6_VERSION VERSION_GREATER_EQUAL 6.8 AND NOT MSVC)
        # Qt 6.8's QTRY_* macros narrow their std::chrono timeout to int in their own body, at
        # every use. The builds on Qt 6.4 still check the tests' own conversions.
        target_compile_options(${name} PRIVATE -Wno-conversion)
    endif()
endfunction()

function(velandor_add_test name)
    cmake_parse_arguments(T "GUI;XVFB;WM;WM_ONLY;GAME_MODE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    _velandor_add_test_program(${name} "${T_SOURCES}" "${T_LIBS}")

    if(WIN32)
        _velandor_add_run(${name} "${T_TIMEOUT}" "${VELANDOR_WINE_TEST_ENVIRONMENT}" ${name})
        return()
    endif()
    if(T_GAME_MODE)
        foreach(screen 1280x800 1920x1080 800x1280)
            _velandor_add_run(${name}_${screen} "${T_TIMEOUT}"
                              "QT_QPA_PLATFORM=xcb;GAMESCOPE_WAYLAND_DISPLAY=gamescope-0"
                              ${VELANDOR_X_SERVER} -s "-screen 0 ${screen}x24 -dpi 96"
                              $<TARGET_FILE:${name}>)
        endforeach()
        return()
    endif()
    if(NOT T_WM_ONLY)
        set(environment "")
        if(T_GUI)
            set(environment "QT_QPA_PLATFORM=offscreen")
        endif()
        _velandor_add_run(${name} "${T_TIMEOUT}" "${environment}" ${name})
    endif()
    if(T_XVFB)
        _velandor_add_run(${name}_xvfb "${T_TIMEOUT}" "QT_QPA_PLATFORM=xcb"
                          ${VELANDOR_X_SERVER} -s "-screen 0 1280x1024x24 -dpi 96"
                          $<TARGET_FILE:${name}>)
    endif()
    if(T_WM OR T_WM_ONLY)
        _velandor_add_run(${name}_wm "${T_TIMEOUT}" "QT_QPA_PLATFORM=xcb"
                          ${VELANDOR_TESTS_DIR}/with-window-manager.sh $<TARGET_FILE:${name}>)
    endif()
endfunction()

function(velandor_add_test_run name)
    cmake_parse_arguments(T "GUI" "TIMEOUT;RUN_OF" "ENVIRONMENT" ${ARGN})
    set(environment ${T_ENVIRONMENT})
    if(WIN32)
        list(PREPEND environment ${VELANDOR_WINE_TEST_ENVIRONMENT})
    elseif(T_GUI)
        list(PREPEND environment "QT_QPA_PLATFORM=offscreen")
    endif()
    _velandor_add_run(${name} "${T_TIMEOUT}" "${environment}" ${T_RUN_OF})
endfunction()

function(velandor_add_script_test name)
    cmake_parse_arguments(T "" "TIMEOUT;SCRIPT" "ARGS;ENVIRONMENT" ${ARGN})
    _velandor_add_run(${name} "${T_TIMEOUT}" "${T_ENVIRONMENT}"
                      bash ${CMAKE_CURRENT_SOURCE_DIR}/${T_SCRIPT} ${T_ARGS})
endfunction()
