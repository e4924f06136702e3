# SPDX-License-Identifier: GPL-3.0-or-later
# The build settings that a school or a distributor may set: the maker's web
# host and support address, and the application id that names the desktop
# entry and the metainfo. Each is checked when the project is configured, and
# the values reach the program only through selvaro_c_char_list(), which no
# value can break out of.
#
# Run as a script, it checks whichever of the settings it is given:
#   cmake -DSELVARO_WEB_HOST=www.schule.example -P cmake/Settings.cmake

# True when value is a DNS host name: dot-separated labels of 1 to 63
# letters, digits and hyphens, none starting or ending with a hyphen, at most
# 253 characters in all.
function(selvaro_is_host_name out value)
    set(ok FALSE)
    string(LENGTH "${value}" length)
    if(length GREATER 0 AND length LESS_EQUAL 253 AND "${value}" MATCHES "^[A-Za-z0-9.-]+$")
        set(ok TRUE)
        # Only letters, digits, hyphens and dots are left, so a list splits it
        # at the dots alone.
        string(REPLACE "." ";" labels "${value}")
        foreach(label IN LISTS labels)
            string(STRIP "${label}" label)
            string(LENGTH "${label}" label_length)
            if(label_length EQUAL 0 OR label_length GREATER 63 OR label MATCHES "^-" OR label MATCHES "-$")
                set(ok FALSE)
            endif()
        endforeach()
    endif()
    set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Each check stops the configuration with one message that names the
# variable and says what it may hold.
function(selvaro_check_web_host value)
    set(ok FALSE)
    if("${value}" MATCHES "^([^:]*)(:([0-9]+))?$")
        set(port "${CMAKE_MATCH_3}")
        selvaro_is_host_name(ok "${CMAKE_MATCH_1}")
        if(ok AND NOT port STREQUAL "" AND (port LESS 1 OR port GREATER 65535))
            set(ok FALSE)
        endif()
    endif()
    if(NOT ok)
        message(FATAL_ERROR "SELVARO_WEB_HOST must be a DNS host name, without a scheme or a path: "
                            "letters, digits and hyphens in dot-separated labels of 1 to 63 characters "
                            "(a label neither starts nor ends with a hyphen), optionally followed by "
                            ":port (1 to 65535); for example www.schule.example")
    endif()
endfunction()

function(selvaro_check_support_address value)
    set(ok FALSE)
    # The local part as a dot-atom of mail's own rules, less '?' and '&',
    # which would start or split a mailto query.
    if("${value}" MATCHES "^([A-Za-z0-9!#$%'*+/=^_`{|}~-]+(\\.[A-Za-z0-9!#$%'*+/=^_`{|}~-]+)*)@([^@]*)$")
        selvaro_is_host_name(ok "${CMAKE_MATCH_3}")
    endif()
    if(NOT ok)
        message(FATAL_ERROR "SELVARO_SUPPORT_ADDRESS must be one e-mail address, local@host: the local "
                            "part of letters, digits, dots and !#$%'*+/=^_`{|}~- (no '?', '&', blanks "
                            "or control characters), the host a DNS host name as for SELVARO_WEB_HOST "
                            "but without a port; for example it@schule.example")
    endif()
endfunction()

function(selvaro_check_app_id value)
    string(LENGTH "${value}" length)
    if(length GREATER 255 OR NOT "${value}" MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
        message(FATAL_ERROR "SELVARO_APP_ID must be a reverse-DNS application id: at least three "
                            "dot-separated parts of letters, digits and underscores, none starting with "
                            "a digit, at most 255 characters in all; for example org.schule.selvaro")
    endif()
endfunction()

# Sets out to the bytes of value as a brace list of C character literals
# ending in a terminating zero: whatever the value holds, it stays data.
function(selvaro_c_char_list out value)
    string(HEX "${value}" hex)
    string(REGEX REPLACE "(..)" "'\\\\x\\1', " chars "${hex}")
    set(${out} "{${chars}'\\0'}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(DEFINED SELVARO_WEB_HOST)
        selvaro_check_web_host("${SELVARO_WEB_HOST}")
    endif()
    if(DEFINED SELVARO_SUPPORT_ADDRESS)
        selvaro_check_support_address("${SELVARO_SUPPORT_ADDRESS}")
    endif()
    if(DEFINED SELVARO_APP_ID)
        selvaro_check_app_id("${SELVARO_APP_ID}")
    endif()
endif()
