# SPDX-License-Identifier: GPL-3.0-or-later
# What makes Velandor an installed program: the version record for Windows, the desktop entry,
# metainfo and icon for Linux desktops, the install rules and the Debian package.
include(GNUInstallDirs)

set(VELANDOR_VENDOR "Équipe Velandor")
set(VELANDOR_APP_ID "org.velandor.velandor")
set(VELANDOR_RELEASE_DATE "2026-12-15") # of release ${VELANDOR_PRODUCT_VERSION}
set(VELANDOR_COPYRIGHT_YEAR "2026")

# Version record: the executable takes it under Windows (app/CMakeLists.txt); it is configured on
# every platform so that the tests can compile and read it.
configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.rc.in
               ${PROJECT_BINARY_DIR}/resources/velandor.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/velandor.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/resources/${VELANDOR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS velandor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/velandor.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_BINARY_DIR}/resources/${VELANDOR_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/velandor.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
endif()

set(CPACK_PACKAGE_NAME velandor)
set(CPACK_PACKAGE_VENDOR "${VELANDOR_VENDOR}")
set(CPACK_PACKAGE_VERSION "${VELANDOR_PRODUCT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure the graphics manager of Quorbel")
set(CPACK_PACKAGE_DESCRIPTION
    "Velandor writes the settings file (Quorbel.ini) of the graphics manager used by Quorbel\n\
and the games made with it: the edition (16 or 32 bits), the display driver and the number\n\
of colours. Its window is in French.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELANDOR_VENDOR} <velandor@example.org>")
# The Qt libraries come from the program's own links; the face the windows are designed for and
# Qt's French texts are loaded at start-up and are not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, qt6-translations-l10n")

include(CPack)
