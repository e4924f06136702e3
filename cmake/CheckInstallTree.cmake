# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build in BUILD_DIR afresh into PREFIX and checks the tree:
# exactly the expected files, a runnable program, icons of the size their
# folder names, and a desktop entry and metainfo that point at what was
# installed, and a metainfo and a package whose web addresses are all on the
# maker's web host.
# APP_ID is the application id that names the desktop entry and the metainfo,
# WEB_HOST the build's web host.
#   cmake -DBUILD_DIR=build -DPREFIX=/tmp/selvaro-tree -DAPP_ID=org.example.selvaro \
#         -DWEB_HOST=www.selvaro.example -P cmake/CheckInstallTree.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR PREFIX APP_ID WEB_HOST)
    if(NOT ${var})
        message(FATAL_ERROR "set -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(icon_sizes 16 32 48 64 128 256)
set(expected
    bin/selvaro
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/selvaro.svg
    share/doc/selvaro/copyright)
foreach(size ${icon_sizes})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/selvaro.png)
endforeach()

set(problems "")

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
foreach(f ${missing})
    string(APPEND problems "missing: ${f}\n")
endforeach()
foreach(f ${unexpected})
    string(APPEND problems "not meant to be installed: ${f}\n")
endforeach()

if(EXISTS ${PREFIX}/bin/selvaro)
    execute_process(COMMAND test -x ${PREFIX}/bin/selvaro RESULT_VARIABLE not_executable)
    file(READ ${PREFIX}/bin/selvaro magic LIMIT 4 HEX)
    if(not_executable OR NOT magic STREQUAL "7f454c46")
        string(APPEND problems "bin/selvaro is not an executable ELF file\n")
    endif()
endif()

# A PNG's width and height are the two big-endian words after the IHDR tag.
foreach(size ${icon_sizes})
    set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/selvaro.png)
    if(EXISTS ${icon})
        file(READ ${icon} header OFFSET 12 LIMIT 12 HEX)
        string(SUBSTRING "${header}" 0 8 tag)
        string(SUBSTRING "${header}" 8 8 width)
        string(SUBSTRING "${header}" 16 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
        if(NOT tag STREQUAL "49484452" OR NOT width EQUAL size OR NOT height EQUAL size)
            string(APPEND problems "${size}x${size}/apps/selvaro.png is ${width}x${height}, not ${size}x${size}\n")
        endif()
    endif()
endforeach()

# The desktop entry starts the installed program and names the installed
# icon; the metainfo names the installed desktop entry and program.
set(desktop ${PREFIX}/share/applications/${APP_ID}.desktop)
if(EXISTS ${desktop})
    file(STRINGS ${desktop} exec REGEX "^Exec=")
    file(STRINGS ${desktop} icon REGEX "^Icon=")
    if(NOT exec STREQUAL "Exec=selvaro")
        string(APPEND problems "desktop entry does not start bin/selvaro: '${exec}'\n")
    endif()
    if(NOT icon STREQUAL "Icon=selvaro")
        string(APPEND problems "desktop entry does not name the selvaro icon: '${icon}'\n")
    endif()
endif()
set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
if(EXISTS ${metainfo})
    file(READ ${metainfo} xml)
    string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${xml}")
    set(launchable "${CMAKE_MATCH_1}")
    string(REGEX MATCH "<id>([^<]*)</id>" _ "${xml}")
    if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
        string(APPEND problems "metainfo has the id '${CMAKE_MATCH_1}', not '${APP_ID}'\n")
    endif()
    if(NOT launchable STREQUAL "${APP_ID}.desktop")
        string(APPEND problems "metainfo launches '${launchable}', not '${APP_ID}.desktop'\n")
    endif()
    string(REGEX MATCH "<binary>([^<]*)</binary>" _ "${xml}")
    set(binary "${CMAKE_MATCH_1}")
    if(launchable STREQUAL "" OR NOT EXISTS ${PREFIX}/share/applications/${launchable})
        string(APPEND problems "metainfo launches '${launchable}', which is not installed\n")
    endif()
    if(binary STREQUAL "" OR NOT EXISTS ${PREFIX}/bin/${binary})
        string(APPEND problems "metainfo provides binary '${binary}', which is not installed\n")
    endif()
    string(REGEX MATCH "<url type=\"homepage\">([^<]*)</url>" _ "${xml}")
    if(NOT CMAKE_MATCH_1 STREQUAL "https://${WEB_HOST}/")
        string(APPEND problems "metainfo's homepage is '${CMAKE_MATCH_1}', not 'https://${WEB_HOST}/'\n")
    endif()
    string(REGEX MATCHALL "https?://[^/<\"]*" sites "${xml}")
    list(REMOVE_DUPLICATES sites)
    list(REMOVE_ITEM sites "https://${WEB_HOST}")
    if(sites)
        string(APPEND problems "metainfo names other sites than https://${WEB_HOST}: ${sites}\n")
    endif()
endif()

# The package's homepage, as CPack will write it into the control file.
file(STRINGS ${BUILD_DIR}/CPackConfig.cmake package_homepage REGEX "CPACK_DEBIAN_PACKAGE_HOMEPAGE")
if(NOT package_homepage STREQUAL "set(CPACK_DEBIAN_PACKAGE_HOMEPAGE \"https://${WEB_HOST}/\")")
    string(APPEND problems "package homepage is not https://${WEB_HOST}/: '${package_homepage}'\n")
endif()

if(problems)
    message(FATAL_ERROR "install tree in ${PREFIX}:\n${problems}")
endif()
list(LENGTH expected count)
message(STATUS "install tree in ${PREFIX}: the ${count} expected files, all as they should be")
