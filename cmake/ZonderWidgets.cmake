# kv_zonder_widgets(<target>)
#
# Keeps a library free of widgets. At configure time the libraries it links, directly and
# through others, must not include Qt Widgets, Qt PrintSupport or a library of ours that
# needs them. At build time a small program links every object of the library (whole
# archive) against its own dependencies only: a widget class used anywhere in it, through
# whatever include, leaves a symbol that nothing resolves and the build fails.

set(KV_WIDGET_BIBLIOTHEKEN Qt6::Widgets Qt6::PrintSupport kv_system_widgets kv_widgets kv_report_widgets kv_ui)

function(_kv_verzamel_bibliotheken target uit)
    set(gezien ${${uit}})
    set(te_doen ${target})
    while(te_doen)
        list(POP_FRONT te_doen huidig)
        if(NOT TARGET ${huidig})
            continue()
        endif()
        get_target_property(alias ${huidig} ALIASED_TARGET)
        if(alias)
            set(huidig ${alias})
        endif()
        set(deps "")
        foreach(eigenschap LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(waarde ${huidig} ${eigenschap})
            if(waarde)
                list(APPEND deps ${waarde})
            endif()
        endforeach()
        foreach(dep IN LISTS deps)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
            if(dep MATCHES "^\\$<" OR dep IN_LIST gezien)
                continue()
            endif()
            list(APPEND gezien ${dep})
            list(APPEND te_doen ${dep})
        endforeach()
    endwhile()
    set(${uit} ${gezien} PARENT_SCOPE)
endfunction()

function(_kv_controleer_zonder_widgets target)
    set(bibliotheken "")
    _kv_verzamel_bibliotheken(${target} bibliotheken)
    foreach(verboden IN LISTS KV_WIDGET_BIBLIOTHEKEN)
        if(verboden IN_LIST bibliotheken)
            message(FATAL_ERROR "${target} must build without widgets, but it links ${verboden}")
        endif()
    endforeach()
endfunction()

# kv_controleer_zonder_widgets(<target>): the configure-time check alone (for programs,
# such as the core's test suites, that must run without widgets).
function(kv_controleer_zonder_widgets target)
    # The whole tree is read first: the libraries linked may be defined further on.
    # (A deferred call reads its arguments when it runs: the name is written in now.)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kv_controleer_zonder_widgets [[${target}]])")
endfunction()

function(kv_zonder_widgets target)
    kv_controleer_zonder_widgets(${target})

    set(bron ${CMAKE_CURRENT_BINARY_DIR}/${target}_zonder_widgets.cpp)
    file(WRITE ${bron} "int main() { return 0; }\n")
    add_executable(${target}_zonder_widgets ${bron})
    target_link_libraries(${target}_zonder_widgets PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    set_target_properties(${target}_zonder_widgets PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
