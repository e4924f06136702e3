# SPDX-License-Identifier: GPL-3.0-or-later
# The build settings at configure time: what is rejected, each with its own
# message, what is accepted, a real configure of the project stopped by a
# value that would inject code, and values that stay data in the generated
# header whatever they hold.
#   cmake -DSOURCE_DIR=. -DCXX=c++ -DWORK_DIR=/tmp/settings -P tests/program/BuildSettingsTest.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR CXX WORK_DIR)
    if(NOT ${var})
        message(FATAL_ERROR "set -D${var}=...")
    endif()
endforeach()
include(${SOURCE_DIR}/cmake/Settings.cmake)

set(failures "")
string(ASCII 9 tab)
string(ASCII 1 soh)
set(injection [=[x)selvaro"; static const int pwn=(__builtin_printf("INJECTED CODE RAN\n"),0); inline constexpr char Z[]=R"selvaro(y]=])
set(host_message "SELVARO_WEB_HOST must be a DNS host name")
set(address_message "SELVARO_SUPPORT_ADDRESS must be one e-mail address")
set(id_message "SELVARO_APP_ID must be a reverse-DNS application id")

# Each case: a name, the variable, its value, and the message expected, or
# OK for a value that is accepted. Kept as variables of their own, since the
# values hold semicolons.
set(cases "")
macro(settings_case name variable value expected)
    list(APPEND cases "${name}")
    set("case_${name}_variable" "${variable}")
    set("case_${name}_value" "${value}")
    set("case_${name}_expected" "${expected}")
endmacro()

settings_case(host_injection SELVARO_WEB_HOST "${injection}" "${host_message}")
settings_case(host_broken_build SELVARO_WEB_HOST [=[www.a)selvaro"b.example]=] "${host_message}")
settings_case(host_empty SELVARO_WEB_HOST "" "${host_message}")
settings_case(host_blank SELVARO_WEB_HOST "www.schule .example" "${host_message}")
settings_case(host_tab SELVARO_WEB_HOST "www.schule.example${tab}Strg+W" "${host_message}")
settings_case(host_newline SELVARO_WEB_HOST "www.schule.example\nX" "${host_message}")
settings_case(host_control SELVARO_WEB_HOST "www.schule${soh}.example" "${host_message}")
settings_case(host_path SELVARO_WEB_HOST "www.schule.example/phish?x=" "${host_message}")
settings_case(host_scheme SELVARO_WEB_HOST "https://www.schule.example" "${host_message}")
settings_case(host_empty_label SELVARO_WEB_HOST "www..example" "${host_message}")
settings_case(host_hyphen_edge SELVARO_WEB_HOST "-www.schule.example" "${host_message}")
settings_case(host_long_label SELVARO_WEB_HOST
    "a123456789012345678901234567890123456789012345678901234567890123.example" "${host_message}")
settings_case(host_port_zero SELVARO_WEB_HOST "www.schule.example:0" "${host_message}")
settings_case(host_port_too_big SELVARO_WEB_HOST "www.schule.example:65536" "${host_message}")
settings_case(host_school SELVARO_WEB_HOST "www.schule.example" OK)
settings_case(host_with_port SELVARO_WEB_HOST "www.schule-beispiel.example:8080" OK)
settings_case(host_longest_label SELVARO_WEB_HOST
    "a12345678901234567890123456789012345678901234567890123456789012.example" OK)

settings_case(address_injection SELVARO_SUPPORT_ADDRESS "${injection}" "${address_message}")
settings_case(address_empty SELVARO_SUPPORT_ADDRESS "" "${address_message}")
settings_case(address_query SELVARO_SUPPORT_ADDRESS "it@schule.example?cc=a@b.example&bcc=c@d.example"
    "${address_message}")
settings_case(address_ampersand SELVARO_SUPPORT_ADDRESS "it&co@schule.example" "${address_message}")
settings_case(address_blank SELVARO_SUPPORT_ADDRESS "i t@schule.example" "${address_message}")
settings_case(address_tab SELVARO_SUPPORT_ADDRESS "it${tab}@schule.example" "${address_message}")
settings_case(address_newline SELVARO_SUPPORT_ADDRESS "it@schule.example\nBcc: x@y.example" "${address_message}")
settings_case(address_two SELVARO_SUPPORT_ADDRESS "it@schule.example,x@y.example" "${address_message}")
settings_case(address_no_local SELVARO_SUPPORT_ADDRESS "@schule.example" "${address_message}")
settings_case(address_bad_host SELVARO_SUPPORT_ADDRESS "it@schule..example" "${address_message}")
settings_case(address_school SELVARO_SUPPORT_ADDRESS "it@schule.example" OK)
settings_case(address_plus SELVARO_SUPPORT_ADDRESS "it.support+selvaro@schule.example" OK)

settings_case(id_two_parts SELVARO_APP_ID "schule.selvaro" "${id_message}")
settings_case(id_injection SELVARO_APP_ID "${injection}" "${id_message}")
settings_case(id_digit SELVARO_APP_ID "org.2schule.selvaro" "${id_message}")
settings_case(id_hyphen SELVARO_APP_ID "org.schule-x.selvaro" "${id_message}")
settings_case(id_empty SELVARO_APP_ID "" "${id_message}")
settings_case(id_school SELVARO_APP_ID "org.schule.selvaro" OK)

foreach(name IN LISTS cases)
    set(variable "${case_${name}_variable}")
    set(expected "${case_${name}_expected}")
    execute_process(COMMAND ${CMAKE_COMMAND} "-D${variable}=${case_${name}_value}" -P ${SOURCE_DIR}/cmake/Settings.cmake
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected STREQUAL "OK")
        if(NOT status EQUAL 0)
            string(APPEND failures "${name}: rejected, but should be accepted:\n${output}\n")
        endif()
    else()
        string(FIND "${output}" "${expected}" at)
        string(REGEX MATCHALL "CMake Error" errors "${output}")
        list(LENGTH errors error_count)
        if(status EQUAL 0 OR at EQUAL -1 OR NOT error_count EQUAL 1)
            string(APPEND failures "${name}: expected one error '${expected}...', got status ${status}:\n${output}\n")
        endif()
    endif()
endforeach()

# The checks run in the project's own configure, before anything is
# generated.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/configure
    "-DSELVARO_WEB_HOST=${injection}" -DBUILD_TESTING=OFF -DSELVARO_BUILD_BENCH=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(FIND "${output}" "${host_message}" at)
if(status EQUAL 0 OR at EQUAL -1 OR EXISTS ${WORK_DIR}/configure/ui/Settings.h)
    string(APPEND failures "configure with the injection: status ${status}, header made or message missing:\n${output}\n")
endif()

# Whatever a check might let through, the header keeps it as data: each
# value, compiled as the header writes it, prints back exactly as given.
set(hostile_1 "${injection}")
set(hostile_2 [=[a\"b\\c??/]=])
set(hostile_3 "${tab}\n${soh}")
set(hostile_4 "äöü €")
foreach(index RANGE 1 4)
    set(value "${hostile_${index}}")
    selvaro_c_char_list(chars "${value}")
    set(source ${WORK_DIR}/chars${index}.cpp)
    file(WRITE ${source} "#include <cstdio>\nconstexpr char Value[] = ${chars};\n"
        "int main() { std::fwrite(Value, 1, sizeof Value - 1, stdout); }\n")
    execute_process(COMMAND ${CXX} -std=c++20 -Wall -Werror -o ${WORK_DIR}/chars${index} ${source}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        string(APPEND failures "character list ${index} does not compile:\n${output}\n")
        continue()
    endif()
    execute_process(COMMAND ${WORK_DIR}/chars${index} RESULT_VARIABLE status OUTPUT_VARIABLE output)
    if(NOT status EQUAL 0 OR NOT output STREQUAL value)
        string(APPEND failures "character list ${index} prints '${output}' instead of '${value}'\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "build settings: ${count} values checked as expected, the configure stopped, every value kept as data")
