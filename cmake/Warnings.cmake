# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets; third-party headers come in as system includes.
function(velandor_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wsign-conversion -Wnon-virtual-dtor
                                                 -Wold-style-cast -Woverloaded-virtual)
    endif()
endfunction()
