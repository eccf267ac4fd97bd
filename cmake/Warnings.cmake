# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets; third-party headers come in as system includes.
# CI turns them into errors (scripts/build.sh under CI=true): it builds on every release the
# project supports, and a warning that a new compiler or Qt brings must stop it there.
option(VELANDOR_WARNINGS_AS_ERRORS "Fail the build on any warning in the project's own code" OFF)

function(velandor_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wsign-conversion -Wnon-virtual-dtor
                                                 -Wold-style-cast -Woverloaded-virtual)
    endif()
    if(VELANDOR_WARNINGS_AS_ERRORS)
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
    endif()
endfunction()
