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
# that every file repeats are compiled once per batch. Batches of 8 keep enough
# units for two cores. Names at file scope must therefore be unique within a
# module: anonymous-namespace and static helpers of two files of one target
# must not share a name (nor may a file's `using namespace` or macros break the
# next file of its batch). -DOX_UNITY_BUILD=OFF compiles file by file, e.g. to
# check that each file includes what it uses.
option(OX_UNITY_BUILD "Compile each module and test executable in batches of sources" ON)
set(OX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity translation unit")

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

# ox_add_module(<name> INCLUDE <dir> SOURCES <files...> [DEPS <targets...>] [DEFINES <defs...>])
function(ox_add_module name)
    cmake_parse_arguments(M "" "INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS;DEFINES" ${ARGN})
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${M_INCLUDE})
    target_compile_options(${name} PRIVATE ${OX_WARNINGS})
    ox_build_speed(${name})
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
