# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts Selvaro, the Debian package CPack makes from
# that, and the tests that check both the desktop files and the tree.
include(GNUInstallDirs)

# Without the window there is no program to install or to package.
if(NOT TARGET selvaro)
    return()
endif()

# The maker's page, on the web host the build settings name.
set(SELVARO_HOMEPAGE "https://${SELVARO_WEB_HOST}/")

# The desktop entry and the metainfo are named by the application id, as
# desktops and AppStream look for them; the metainfo names the id inside too.
set(SELVARO_DESKTOP_FILE ${PROJECT_BINARY_DIR}/${SELVARO_APP_ID}.desktop)
set(SELVARO_METAINFO_FILE ${PROJECT_BINARY_DIR}/${SELVARO_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/resources/selvaro.desktop ${SELVARO_DESKTOP_FILE} COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/selvaro.metainfo.xml.in ${SELVARO_METAINFO_FILE} @ONLY)

install(TARGETS selvaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${SELVARO_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SELVARO_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/selvaro.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/selvaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Where Debian looks for a package's licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/selvaro RENAME copyright)

# The Debian package: `cpack -G DEB` in the build folder, or scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME selvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Selvaro-Team")
set(CPACK_PACKAGE_CONTACT "Selvaro-Team <support@selvaro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching animation of the Moon, the Earth and the Sun")
# One line each in the control file, which wants them under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Selvaro (Animation der Selvaro) animates the motion of the Moon for the"
    "classroom. Either the Earth stands still and the Moon circles it, or the"
    "Sun stands still, the Earth circles it and the Moon circles the moving"
    "Earth. The speed is adjustable, and trails of dots can show the paths of"
    "the Moon and the Earth. The captions are in German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories in the package are 0755 whatever the packager's umask is.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Selvaro-Team <support@selvaro.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SELVARO_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps; the window asks for Arial, which
# fontconfig serves with Liberation Sans. Qt's German translation makes its
# dialogs German; without it they are English, so it is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)

if(BUILD_TESTING)
    find_program(SELVARO_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(SELVARO_APPSTREAMCLI appstreamcli)

    # Runs a checker and fails if it prints anything at all: desktop-file-validate
    # reports hints and warnings with exit status 0. When the checker is not
    # installed the test is skipped.
    function(selvaro_silent_check name program)
        if(program)
            add_test(NAME ${name} COMMAND sh -c
                [=[out=$("$@" 2>&1); status=$?
                   if [ -n "$out" ]; then printf '%s\n' "$out"; exit 1; fi
                   exit $status]=]
                sh ${program} ${ARGN})
        else()
            add_test(NAME ${name} COMMAND sh -c "echo '${name}: checker not installed, skipped'; exit 77")
            set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
        endif()
        set_tests_properties(${name} PROPERTIES LABELS install)
    endfunction()

    selvaro_silent_check(desktop_entry_valid "${SELVARO_DESKTOP_FILE_VALIDATE}" ${SELVARO_DESKTOP_FILE})
    # The YAML report is empty when there is nothing to say; the text report
    # always prints a verdict line.
    selvaro_silent_check(metainfo_valid "${SELVARO_APPSTREAMCLI}"
        validate --no-net --pedantic --format yaml ${SELVARO_METAINFO_FILE})

    add_test(NAME install_tree COMMAND ${CMAKE_COMMAND}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DPREFIX=${PROJECT_BINARY_DIR}/install-tree-test
        -DAPP_ID=${SELVARO_APP_ID}
        -DWEB_HOST=${SELVARO_WEB_HOST}
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstallTree.cmake)
    set_tests_properties(install_tree PROPERTIES LABELS install)
    # A school's build names the school's pages.
    add_test(NAME install_tree_other_host COMMAND ${CMAKE_COMMAND}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
        -DBUILD_DIR=${PROJECT_BINARY_DIR}
        -DPROGRAM=$<TARGET_FILE:selvaro>
        -DWORK_DIR=${PROJECT_BINARY_DIR}/install-tree-other-host
        -DAPP_ID=${SELVARO_APP_ID}
        -DWEB_HOST=www.schule.example
        -P ${PROJECT_SOURCE_DIR}/tests/program/InstallOtherHostTest.cmake)
    set_tests_properties(install_tree_other_host PROPERTIES LABELS install)
endif()
