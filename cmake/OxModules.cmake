# Helpers shared by every module of the engine.
#
# Each module of the layout is one static library with its own include
# directory and an explicit list of the modules it may use, so a lower layer
# cannot include a higher one.

# Reflected classes are not standard-layout; offsetof works on them (no virtual
# bases), which the field declarations rely on.
set(OX_WARNINGS -Wall -Wextra -Wno-invalid-offsetof)

# Build cost. A unity build compiles each target's sources in batches, one
# translation unit per batch, so the headers and the template instantiations
# (and the inline code that every unit emits again) that every file repeats are
# compiled once per batch. Batches of 16 took about a tenth less CPU time than
# batches of 8; batches of 32 took another fifth less than 16 where a target
# had two (two batches of the widgets module merged: 37 CPU seconds down to
# 28; a test executable's 16 + 6 test files: 55 down to 38), since headers and
# template instantiations are most of a unit's time, and the build still has
# far more units than cores. Names at file scope must therefore be unique within a
# module: anonymous-namespace and static helpers of two files of one target
# must not share a name (nor may a file's `using namespace` or macros break the
# next file of its batch). -DOX_UNITY_BUILD=OFF compiles file by file, e.g. to
# check that each file includes what it uses.
option(OX_UNITY_BUILD "Compile each module and test executable in batches of sources" ON)
set(OX_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity translation unit")

# g++'s variable-tracking assignments (more precise locations of variables in
# optimised code) took a fifth of the compile time of a unit at -O2; the debug
# information keeps lines, types, functions and variables without them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:RelWithDebInfo>>:-fno-var-tracking-assignments>)
endif()

# ox_build_speed(<target>): the unity build of a module or test executable.
function(ox_build_speed target)
    if(OX_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${OX_UNITY_BATCH_SIZE})
        # g++ takes the batched .cpp files for headers and warns of every class
        # that uses a type of the file's anonymous namespace, which is fine in
        # a source file (the file-by-file build keeps the warning).
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

# Precompiled headers, for clang: at -O0 (the fuzz configuration) its front end
# is a large share of each unit, and the standard headers that nearly every
# file includes are then parsed once per build. g++ gains nothing measurable
# from them here (a unity batch already parses its headers once, and its time
# goes to optimising and debug information), so they are off by default there.
# One precompiled header serves every target of a kind, compiled in a small base
# target that the others reuse (REUSE_FROM): MODULE (code for a library) and
# TEST (code for an executable, with GoogleTest). A reused header is valid only
# where the compile options match, so a base target gets the global options and
# nothing of its own (targets may add definitions: the headers do not use
# them); clang refuses a mismatch outright, and -Winvalid-pch makes g++ say
# so instead of silently compiling without it. The headers come ahead of every
# source: a file that forgets an include of its own still compiles here, which
# -DOX_PRECOMPILED_HEADERS=OFF (with -DOX_UNITY_BUILD=OFF) shows.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(OX_PCH_DEFAULT ON)
else()
    set(OX_PCH_DEFAULT OFF)
endif()
option(OX_PRECOMPILED_HEADERS "Precompile the standard (and in tests GoogleTest) headers" ${OX_PCH_DEFAULT})
set(OX_PCH_STD_HEADERS
    <algorithm> <atomic> <cstddef> <cstdint> <cstdlib> <cstring> <functional> <limits> <map> <memory> <mutex>
    <string> <string_view> <utility> <vector>)

# ccache caches a compile that uses a precompiled header only when told that
# it cannot see the header's macros or time stamps (its manual, "Precompiled
# headers"); the launcher is wrapped so that every build folder gets this,
# however it was configured.
if(OX_PRECOMPILED_HEADERS)
    foreach(lang C CXX)
        if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
            set(CMAKE_${lang}_COMPILER_LAUNCHER
                ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_${lang}_COMPILER_LAUNCHER})
        endif()
    endforeach()
endif()

# ox_pch_options(<target>): what a target that makes a precompiled header
# needs besides the headers.
function(ox_pch_options target)
    # clang stamps the header with its build time, which defeats ccache.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
endfunction()

# ox_precompiled_headers(<target> MODULE|TEST): <target> reuses the
# precompiled header of its kind, whose base target is made on first use.
function(ox_precompiled_headers target kind)
    if(NOT OX_PRECOMPILED_HEADERS)
        return()
    endif()
    string(TOLOWER "ox_pch_${kind}" base)
    if(NOT TARGET ${base})
        add_library(${base} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PchBase.cpp)
        target_compile_options(${base} PRIVATE ${OX_WARNINGS})
        set(headers ${OX_PCH_STD_HEADERS})
        if(kind STREQUAL "TEST")
            target_link_libraries(${base} PRIVATE GTest::gtest)
            list(APPEND headers <gtest/gtest.h>)
            # Test executables are compiled as position-independent executable
            # code, not a library's, which the header must match.
            if(CMAKE_POSITION_INDEPENDENT_CODE)
                set_target_properties(${base} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
                target_compile_options(${base} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
            endif()
        endif()
        ox_pch_options(${base})
        target_precompile_headers(${base} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${base})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# ox_add_module(<name> INCLUDE <dir> SOURCES <files...> [DEPS <targets...>] [DEFINES <defs...>])
function(ox_add_module name)
    cmake_parse_arguments(M "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS;DEFINES" ${ARGN})
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${M_INCLUDE})
    target_compile_options(${name} PRIVATE ${OX_WARNINGS})
    ox_build_speed(${name})
    ox_precompiled_headers(${name} MODULE)
    if(M_DEPS)
        target_link_libraries(${name} PUBLIC ${M_DEPS})
    endif()
    if(M_PRIVATE_DEPS)
        target_link_libraries(${name} PRIVATE ${M_PRIVATE_DEPS})
    endif()
    if(M_DEFINES)
        target_compile_definitions(${name} PUBLIC ${M_DEFINES})
    endif()
endfunction()

# Reflected classes register themselves from static initialisers; a static
# library member that nothing references would be dropped by the linker.
# Executables link such modules whole: every object file of the archive is kept.
# The archive is also linked normally so its own dependencies follow it.
function(ox_link_whole_archive target)
    foreach(lib IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE
            "-Wl,--whole-archive" "$<TARGET_FILE:${lib}>" "-Wl,--no-whole-archive" ${lib})
        add_dependencies(${target} ${lib})
    endforeach()
endfunction()

# ox_add_test(<name> SOURCES <files...> DEPS <targets...> [PREFIX <text>]
#             [LAUNCHER <command...>] [LABELS <labels...>]): one
# GoogleTest executable per module, its cases discovered by CTest (named
# <PREFIX><Suite>.<Case>, so that two executables never share a test name).
# LAUNCHER runs the executable (e.g. under xvfb-run); LABELS tag its cases.
function(ox_add_test name)
    cmake_parse_arguments(T "" "PREFIX" "SOURCES;DEPS;WHOLE;LAUNCHER;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_compile_options(${name} PRIVATE ${OX_WARNINGS})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    ox_build_speed(${name})
    ox_precompiled_headers(${name} TEST)
    # Test code is compiled at -Og in optimised builds: g++ spends most of a
    # test unit optimising the expanded assertion macros, and -Og (the
    # optimisations that keep code debuggable, no inlining passes) took three
    # tenths less CPU time than -O1 on the heaviest batch, itself a quarter
    # cheaper than -O2. The modules under test keep their own optimisation.
    # Its debug information is -g1 (functions and lines, no variables or
    # types): a failing test still shows where it failed in a stack trace, and
    # a test unit compiled a fifth to two fifths faster; the modules under test
    # keep full information for the debugger.
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>
                                           $<$<CONFIG:RelWithDebInfo>:-g1>)
    if(T_WHOLE)
        ox_link_whole_archive(${name} ${T_WHOLE})
    endif()
    if(T_LAUNCHER)
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${T_LAUNCHER}")
    endif()
    set(T_PROPERTIES TIMEOUT 300)
    if(T_LABELS)
        list(APPEND T_PROPERTIES LABELS "${T_LABELS}")
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 60 PROPERTIES ${T_PROPERTIES})
endfunction()
