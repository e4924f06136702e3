# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree of a build configured for another web host, checked as
# the build's own: the metainfo and the package name that host's pages. The
# program is the one BUILD_DIR built, copied in where the other build would
# make it, as nothing the check reads of the tree depends on the host.
#   cmake -DSOURCE_DIR=. -DBUILD_DIR=build -DPROGRAM=build/ui/selvaro -DWORK_DIR=/tmp/other-host \
#         -DAPP_ID=org.example.selvaro -DWEB_HOST=www.schule.example -P tests/program/InstallOtherHostTest.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR BUILD_DIR PROGRAM WORK_DIR APP_ID WEB_HOST)
    if(NOT ${var})
        message(FATAL_ERROR "set -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
    "-DSELVARO_WEB_HOST=${WEB_HOST}" "-DSELVARO_APP_ID=${APP_ID}" -DBUILD_TESTING=OFF -DSELVARO_BUILD_BENCH=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "configure with SELVARO_WEB_HOST=${WEB_HOST} failed (${status}):\n${output}")
endif()

file(RELATIVE_PATH program ${BUILD_DIR} ${PROGRAM})
get_filename_component(program_dir ${WORK_DIR}/build/${program} DIRECTORY)
file(COPY ${PROGRAM} DESTINATION ${program_dir})

execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${WORK_DIR}/build -DPREFIX=${WORK_DIR}/tree
    "-DAPP_ID=${APP_ID}" "-DWEB_HOST=${WEB_HOST}" -P ${SOURCE_DIR}/cmake/CheckInstallTree.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the install tree for SELVARO_WEB_HOST=${WEB_HOST} failed its check")
endif()
