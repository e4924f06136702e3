# SPDX-License-Identifier: GPL-3.0-or-later
# The set-ups and readings that the window tests and the benchmarks share,
# compiled once, with the precompiled header that every window test reuses.
# Made in the window tests' folder: Qt Test's definitions name the folder of
# the target, and a precompiled header serves only where they are the same.
function(selvaro_add_testsupport)
    set(dir ${PROJECT_SOURCE_DIR}/tests/support)
    add_library(selvaro_testsupport STATIC
        ${dir}/ExpectedPicture.h
        ${dir}/FormFixture.cpp ${dir}/FormFixture.h
        ${dir}/Shared.cpp ${dir}/Shared.h
        ${dir}/TrailDots.h)
    target_include_directories(selvaro_testsupport PUBLIC ${dir})
    target_link_libraries(selvaro_testsupport PUBLIC selvaro_ui Qt6::Test PRIVATE selvaro_warnings)
    target_precompile_headers(selvaro_testsupport PRIVATE <QtTest/QtTest> <QtWidgets/QtWidgets> ${dir}/FormFixture.h)
endfunction()
