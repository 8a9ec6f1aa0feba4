# Build speed: each layer compiles its sources in batches (unity build) over a
# small precompiled header; the tests share two precompiled headers instead of
# building one each. ORVIX_DEBUG_INFO=OFF leaves debug information out (CI).
#
# Everything generated here names sources relative to the tree (the batches
# include "src/...", the precompiled headers are included by name), so a
# clone in another folder produces the same inputs and hits the compiler cache.
option(ORVIX_UNITY_BUILD "Compile each layer's sources in batches" ON)
set(ORVIX_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per batch of a layer's unity build")
option(ORVIX_DEBUG_INFO "Compile with debug information" ON)

if(NOT ORVIX_DEBUG_INFO)
    foreach(_config IN ITEMS DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
        string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_CXX_FLAGS_${_config} "${CMAKE_CXX_FLAGS_${_config}}")
        string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_C_FLAGS_${_config} "${CMAKE_C_FLAGS_${_config}}")
    endforeach()
    add_compile_options(-g0)
endif()

set(ORVIX_PCH_DIR "${CMAKE_CURRENT_LIST_DIR}/pch")
include_directories("${ORVIX_PCH_DIR}")

# Compiles a layer's .cpp files in batches of ORVIX_UNITY_BATCH_SIZE. CMake's
# own unity files name each source by its absolute path, which would make
# every batch differ from one clone to the next.
function(orvix_unity_batches target)
    set(_cpp ${ARGN})
    list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
    list(SORT _cpp)
    set(_batch 0)
    set(_count 0)
    set(_content "")
    set(_batches)
    list(LENGTH _cpp _total)
    set(_index 0)
    foreach(_file IN LISTS _cpp)
        file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_file}")
        string(APPEND _content "#include \"${_rel}\"\n")
        math(EXPR _count "${_count} + 1")
        math(EXPR _index "${_index} + 1")
        if(_count EQUAL ORVIX_UNITY_BATCH_SIZE OR _index EQUAL _total)
            set(_out "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${_batch}.cpp")
            file(CONFIGURE OUTPUT "${_out}" CONTENT "${_content}" @ONLY)
            list(APPEND _batches "${_out}")
            math(EXPR _batch "${_batch} + 1")
            set(_count 0)
            set(_content "")
        endif()
    endforeach()
    set_source_files_properties(${_cpp} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${_batches})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# One static library per layer. Sources are picked up from the layer's folder
# (recursively), so adding a class never needs a CMake edit.
#   PCH core|sql   the precompiled header the layer compiles with (core by default)
function(orvix_add_layer name)
    cmake_parse_arguments(ARG "" "PCH" "LINKS" ${ARGN})
    if(NOT ARG_PCH)
        set(ARG_PCH core)
    endif()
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
    target_precompile_headers(${name} PRIVATE "<orvix_pch_${ARG_PCH}.h>")
    if(ORVIX_UNITY_BUILD)
        orvix_unity_batches(${name} ${_sources})
    endif()
endfunction()

# The precompiled headers the tests reuse: one for tests of the lower layers,
# one for tests that link the GUI (QTest pulls in its GUI part there).
function(orvix_add_test_pch name)
    set(_source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
    file(WRITE "${_source}" "")
    add_library(${name} OBJECT "${_source}")
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE "<orvix_pch_test.h>")
endfunction()

# A Qt Test executable registered with ctest. Every test runs offscreen with
# its own HOME and XDG folders under the build tree, never the user's.
#   LABELS  ctest labels; "slow" marks the tests that start the real program
#           (ctest -LE slow runs the fast set)
#   ARGS    arguments of the test's command line (a Qt Quick Test's "-input" folder)
#   ENV     NAME=VALUE pairs for the test's environment: paths of this clone go
#           here, never into compile definitions, so that another clone's
#           build still hits the compiler cache (tests/testpaths.h reads them)
function(orvix_add_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK;TIMEOUT" "SOURCES;LINKS;LABELS;ARGS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Qt SQL's and Boost's headers are in the shared precompiled header.
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Sql Boost::headers ${ARG_LINKS})
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    orvix_reuse_test_pch(${name} ${ARG_LINKS})
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
    orvix_test_environment(${name})
    if(ARG_ENV)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ARG_ENV})
    endif()
    if(ARG_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# Benchmarks and other test-side executables reuse the tests' precompiled header too.
function(orvix_reuse_test_pch target)
    set(_gui_links ui Qt6::Gui Qt6::Quick Qt6::QuickTest)
    set(_pch orvix_test_pch)
    foreach(_link IN LISTS ARGN)
        if(_link IN_LIST _gui_links)
            set(_pch orvix_test_pch_gui)
        endif()
    endforeach()
    target_precompile_headers(${target} REUSE_FROM ${_pch})
endfunction()

# A test never reads QML compiled by an earlier run: a cached unit whose
# resource kept its time would stand in for the edited file.
function(orvix_test_environment testname)
    set(_home "${CMAKE_BINARY_DIR}/testhome/${testname}")
    file(MAKE_DIRECTORY "${_home}")
    set_tests_properties(${testname} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;QML_DISABLE_DISK_CACHE=1;ORVIX_SILENT=1;HOME=${_home};XDG_DATA_HOME=${_home}/data;XDG_CONFIG_HOME=${_home}/config;XDG_CACHE_HOME=${_home}/cache;XDG_RUNTIME_DIR=${_home}/run;ORVIX_TEST_HOME=${_home}")
endfunction()

# The screens' files as resources, under the paths the QML expects
# (qrc:/main.qml, qrc:/customcontrols/..., qrc:/resources/...). Icons are kept
# as qml/icons/<Name>.svg and published without the extension, as
# "qrc:/icons/<Name>"; so are the product pictures and the loader frames
# ("qrc:/products/<name>", "qrc:/loader/<name>"). The aliases are source-file
# properties, which CMake keeps per directory: call this in every directory
# that adds these files.
#   qml_var     the QML and script files (outside qml/resources)
#   assets_var  pictures: icons, logo and other SVG and PNG files
function(orvix_qml_resource_files qml_var assets_var)
    set(_root "${PROJECT_SOURCE_DIR}/qml")
    file(GLOB_RECURSE _qml RELATIVE "${_root}" CONFIGURE_DEPENDS "${_root}/*.qml" "${_root}/*.js")
    file(GLOB_RECURSE _assets RELATIVE "${_root}" CONFIGURE_DEPENDS "${_root}/*.svg" "${_root}/*.png")
    # The palette and the fonts are resources of the ui layer, beside the code
    # that registers and loads them.
    list(FILTER _qml EXCLUDE REGEX "^resources/")
    set(_qml_abs)
    foreach(_f IN LISTS _qml)
        set_source_files_properties("${_root}/${_f}" PROPERTIES QT_RESOURCE_ALIAS "${_f}")
        list(APPEND _qml_abs "${_root}/${_f}")
    endforeach()
    set(_assets_abs)
    foreach(_f IN LISTS _assets)
        set(_alias "${_f}")
        if(_f MATCHES "^(icons|products|loader)/[^/]*\\.(svg|png)$")
            string(REGEX REPLACE "\\.(svg|png)$" "" _alias "${_f}")
        endif()
        set_source_files_properties("${_root}/${_f}" PROPERTIES QT_RESOURCE_ALIAS "${_alias}")
        list(APPEND _assets_abs "${_root}/${_f}")
    endforeach()
    set(${qml_var} ${_qml_abs} PARENT_SCOPE)
    set(${assets_var} ${_assets_abs} PARENT_SCOPE)
endfunction()
