# SPDX-License-Identifier: GPL-3.0-or-later
# What makes Velandor an installed program: the version record for Windows, the desktop entry,
# metainfo and icon for Linux desktops, the install rules and the Debian package.
include(GNUInstallDirs)

set(VELANDOR_VENDOR "Équipe Velandor")
set(VELANDOR_APP_ID "org.velandor.velandor")
# The date of the release named beside it: a new version needs a new date, and
# scripts/release.sh refuses to start while the two name another version than project()'s.
set(VELANDOR_RELEASE_DATE "2026-12-15")
set(VELANDOR_RELEASE_DATE_OF "1.2")
set(VELANDOR_COPYRIGHT_YEAR "2026")
# Whoever builds and signs the package overrides this (-DVELANDOR_PACKAGE_MAINTAINER=...); the
# default names nobody, on a domain that cannot exist.
set(VELANDOR_PACKAGE_MAINTAINER "Unnamed Packager <packager@velandor.invalid>"
    CACHE STRING "The Debian package's maintainer: \"Name <address>\"")
# The package's own revision, after the program's version (1.2-1). A package built for one Debian
# release names it after the revision (1.2-1+deb12), so that the packages of two releases never
# share a version: scripts/package-deb.sh sets the suffix.
set(VELANDOR_DEBIAN_VERSION_SUFFIX "" CACHE STRING
    "Appended to the Debian package's revision, such as +deb12")
set(VELANDOR_DEBIAN_REVISION "1${VELANDOR_DEBIAN_VERSION_SUFFIX}")
set(VELANDOR_DEBIAN_VERSION "${VELANDOR_PRODUCT_VERSION}-${VELANDOR_DEBIAN_REVISION}")

# "2026-12-15" as a Debian changelog writes a date: "Tue, 15 Dec 2026 00:00:00 +0000".
function(velandor_changelog_date iso out)
    if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "not a date: ${iso}")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # Sakamoto's rule for the day of the week, 0 being Sunday.
    set(year_from_march ${year})
    if(month LESS 3)
        math(EXPR year_from_march "${year} - 1")
    endif()
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR month_index "${month} - 1")
    list(GET month_offsets ${month_index} offset)
    math(EXPR weekday "(${year_from_march} + ${year_from_march} / 4 - ${year_from_march} / 100 \
                         + ${year_from_march} / 400 + ${offset} + ${day}) % 7")
    set(day_names Sun Mon Tue Wed Thu Fri Sat)
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET day_names ${weekday} day_name)
    list(GET month_names ${month_index} month_name)
    set(${out} "${day_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
velandor_changelog_date(${VELANDOR_RELEASE_DATE} VELANDOR_RELEASE_DATE_RFC2822)

# Version record and manifest: the executable takes them under Windows (app/CMakeLists.txt); they
# are configured on every platform so that the tests can compile and read them.
configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.rc.in
               ${PROJECT_BINARY_DIR}/resources/velandor.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.manifest.in
               ${PROJECT_BINARY_DIR}/resources/velandor.manifest @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/resources/${VELANDOR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS velandor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program built is the program installed, run path included: one that the install rewrote
# would be padded in the build (see CMAKE_INSTALL_RPATH). The portable program, shipped as built,
# has none at all.
set_target_properties(velandor PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
if(TARGET velandor_prefix_search)
    # The search's module, where the program's run path leads, relative to the program, in the
    # build as once installed (see VELANDOR_MODULE_DIRECTORY): the install changes no run path.
    install(TARGETS velandor_prefix_search LIBRARY DESTINATION ${VELANDOR_MODULE_INSTALL_DIRECTORY})
    set_target_properties(velandor PROPERTIES INSTALL_RPATH "$ORIGIN/${VELANDOR_MODULE_FROM_PROGRAM}")
endif()
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/velandor.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_BINARY_DIR}/resources/${VELANDOR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The icon in every size it is drawn at, and scalable, in the desktop's icon theme.
    foreach(size ${VELANDOR_ICON_SIZES})
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/velandor-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME velandor.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/velandor.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    # What Debian asks of every package: the license in machine-readable form, the package's
    # changelog and a manual page, both compressed without a name or date inside (gzip -n) so
    # that the same sources give the same package.
    set(docs ${PROJECT_BINARY_DIR}/resources/doc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${docs}/copyright @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${docs}/changelog.Debian
                   @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.1.in ${docs}/velandor.1 @ONLY)
    foreach(doc changelog.Debian velandor.1)
        add_custom_command(OUTPUT ${docs}/${doc}.gz
                           COMMAND gzip -9nkf ${doc}
                           DEPENDS ${docs}/${doc}
                           WORKING_DIRECTORY ${docs}
                           VERBATIM)
    endforeach()
    add_custom_target(velandor_docs ALL
                      DEPENDS ${docs}/changelog.Debian.gz ${docs}/velandor.1.gz)
    install(FILES ${docs}/copyright ${docs}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velandor)
    install(FILES ${docs}/velandor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The overrides of lintian's tags, those for AppStream only where this release's lintian
    # knows the tag (it reports an override of a tag it does not know as an error).
    file(READ ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides overrides)
    find_program(VELANDOR_LINTIAN_EXPLAIN_TAGS lintian-explain-tags)
    if(VELANDOR_LINTIAN_EXPLAIN_TAGS)
        execute_process(COMMAND ${VELANDOR_LINTIAN_EXPLAIN_TAGS}
                                appstream-metadata-validation-failed
                        RESULT_VARIABLE unknown_tag OUTPUT_QUIET ERROR_QUIET)
        if(unknown_tag EQUAL 0)
            file(READ ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides-appstream more)
            string(REGEX REPLACE "^# SPDX[^\n]*\n" "" more "${more}")
            string(APPEND overrides "${more}")
        endif()
    endif()
    file(CONFIGURE OUTPUT ${docs}/lintian-overrides CONTENT "${overrides}" @ONLY)
    install(FILES ${docs}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velandor)
endif()

set(CPACK_PACKAGE_NAME velandor)
set(CPACK_PACKAGE_VENDOR "${VELANDOR_VENDOR}")
set(CPACK_PACKAGE_VERSION "${VELANDOR_PRODUCT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure the graphics manager of Quorbel")
set(CPACK_PACKAGE_DESCRIPTION
    "Velandor writes the settings file (Quorbel.ini) of the graphics manager\n\
used by Quorbel and the games made with it: the edition (16 or 32 bits),\n\
the display driver and the number of colours. Its window is in French.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELANDOR_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELANDOR_PACKAGE_MAINTAINER}")
# The Qt libraries come from the program's own links; the face the windows are designed for and
# Qt's French texts are loaded at start-up and are not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n")

include(CPack)
