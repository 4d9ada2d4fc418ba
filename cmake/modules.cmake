# One static library per source folder: every .cpp in the folder belongs to it, so a new file
# needs no edit here. Include paths are rooted at the repository ("engine/core/object.h").
function(frog_module name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS;INCLUDES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_include_directories(${name} SYSTEM PUBLIC ${ARG_INCLUDES})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One test program per test folder, every .cpp in it, registered with CTest case by case.
# LABELS tag its cases (for instance "display": needs a display, CI runs them under xvfb-run).
function(frog_test name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "FROG_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS "${ARG_LABELS}")
endfunction()
