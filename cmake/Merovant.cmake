# One static library per subsystem, built from every .cpp file of its folders, and one
# test program per library, built from the files in each folder's tests/ subfolder.
#
#   merovant_library(<name> DIRS <folders under src/> [LIBS <public deps>] [TEST_LIBS <deps of the tests>])
# The sanitized build optimises the product's code a little, as it runs in the tests; the
# tests' own code and the benchmarks (built there only to keep them compiling) are compiled
# unoptimised, which takes half the time under the sanitizers and checks them no less.
function(merovant_test_code target)
    if(MEROVANT_SANITIZE)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

function(merovant_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;TEST_LIBS" ${ARGN})
    set(sources)
    set(tests)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
        file(GLOB dir_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/tests/*.cpp)
        list(APPEND sources ${dir_sources})
        list(APPEND tests ${dir_tests})
    endforeach()
    if(NOT sources)
        # A subsystem whose first source has not landed yet still links.
        set(placeholder ${PROJECT_BINARY_DIR}/placeholder/${name}.cpp)
        file(WRITE ${placeholder} "")
        set(sources ${placeholder})
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(tests)
        add_executable(${name}_tests ${tests})
        target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LIBS} merovant_testing)
        merovant_test_code(${name}_tests)
        add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${MEROVANT_TEST_ENVIRONMENT}")
    endif()
endfunction()
