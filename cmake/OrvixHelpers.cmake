# One static library per layer. Sources are picked up from the layer's folder
# (recursively), so adding a class never needs a CMake edit.
function(orvix_add_layer name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT _sources)
        # A layer that has no classes yet still needs to be a target.
        set(_stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
        file(WRITE "${_stub}" "")
        set(_sources "${_stub}")
    endif()
    add_library(${name} STATIC ${_sources})
    # Every folder that holds a header is on the include path, so a class is
    # included by its own name wherever it lives in the layer.
    set(_include_dirs "${CMAKE_CURRENT_SOURCE_DIR}")
    foreach(_file IN LISTS _sources)
        if(_file MATCHES "\\.h$")
            get_filename_component(_dir "${_file}" DIRECTORY)
            list(APPEND _include_dirs "${_dir}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _include_dirs)
    target_include_directories(${name} PUBLIC ${_include_dirs})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_precompile_headers(${name} PRIVATE
        <QtCore/QtCore> <QtSql/QtSql> <QtQml/QtQml>)
endfunction()

# A Qt Test executable registered with ctest. Every test runs offscreen with
# its own HOME and XDG folders under the build tree, never the user's.
function(orvix_add_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK;TIMEOUT" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LINKS})
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    orvix_test_environment(${name})
    if(ARG_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()

function(orvix_test_environment testname)
    set(_home "${CMAKE_BINARY_DIR}/testhome/${testname}")
    file(MAKE_DIRECTORY "${_home}")
    set_tests_properties(${testname} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ORVIX_SILENT=1;HOME=${_home};XDG_DATA_HOME=${_home}/data;XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/run;ORVIX_TEST_HOME=${_home}")
endfunction()
