# One static library per source folder (or per few folders that call each other): every .cpp in
# them belongs to it, so a new file needs no edit here. Include paths are rooted at the repository
# ("engine/core/object.h").
function(frog_module name)
    cmake_parse_arguments(ARG "" "" "DIR;DEPS;PRIVATE_DEPS;INCLUDES" ${ARGN})
    set(sources "")
    foreach(dir ${ARG_DIR})
        file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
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
    set_property(GLOBAL APPEND PROPERTY FROG_MODULES ${name})
    set_property(GLOBAL PROPERTY FROG_MODULE_DIRS_${name} ${ARG_DIR})
    set_property(GLOBAL PROPERTY FROG_MODULE_DEPS_${name} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# The modules a module may include: itself and, transitively, the modules it names as dependencies.
function(frog_module_reach name out)
    set(reach ${name})
    set(todo ${name})
    while(todo)
        list(POP_FRONT todo current)
        get_property(deps GLOBAL PROPERTY FROG_MODULE_DEPS_${current})
        foreach(dep ${deps})
            get_property(known GLOBAL PROPERTY FROG_MODULE_DIRS_${dep} SET)
            if(known AND NOT dep IN_LIST reach)
                list(APPEND reach ${dep})
                list(APPEND todo ${dep})
            endif()
        endforeach()
    endwhile()
    set(${out} ${reach} PARENT_SCOPE)
endfunction()

# After every module is declared: each module's sources and headers are checked at build time against the
# order, so an include of a module above (or beside) it fails the build before anything links.
function(frog_check_module_order)
    get_property(modules GLOBAL PROPERTY FROG_MODULES)
    set(map "")
    foreach(module ${modules})
        get_property(dirs GLOBAL PROPERTY FROG_MODULE_DIRS_${module})
        foreach(dir ${dirs})
            string(APPEND map "${dir}=${module}\n")
        endforeach()
    endforeach()
    set(check_dir ${CMAKE_BINARY_DIR}/module_order)
    file(CONFIGURE OUTPUT ${check_dir}/folders.txt CONTENT "${map}")
    foreach(module ${modules})
        get_property(dirs GLOBAL PROPERTY FROG_MODULE_DIRS_${module})
        set(files "")
        foreach(dir ${dirs})
            file(GLOB dir_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
            list(APPEND files ${dir_files})
        endforeach()
        if(NOT files)
            continue()
        endif()
        frog_module_reach(${module} reach)
        string(REPLACE ";" "\n" file_lines "${files}")
        file(CONFIGURE OUTPUT ${check_dir}/${module}.files CONTENT "${file_lines}\n")
        add_custom_command(
            OUTPUT ${check_dir}/${module}.ok
            COMMAND ${CMAKE_COMMAND} -DMODULE=${module} "-DREACH=${reach}" -DFOLDERS=${check_dir}/folders.txt
                    -DFILES=${check_dir}/${module}.files -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${check_dir}/${module}.ok
                    -P ${CMAKE_SOURCE_DIR}/cmake/check_module_includes.cmake
            DEPENDS ${files} ${check_dir}/folders.txt ${CMAKE_SOURCE_DIR}/cmake/check_module_includes.cmake
            COMMENT "Module order: ${module}"
            VERBATIM)
        add_custom_target(${module}_order DEPENDS ${check_dir}/${module}.ok)
        add_dependencies(${module} ${module}_order)
    endforeach()
endfunction()

# One test program per test folder, every .cpp in it, registered with CTest case by case.
# LABELS tag its cases (for instance "display": needs a display, CI runs them under xvfb-run);
# ENVIRONMENT sets one variable for its cases ("NAME=value").
function(frog_test name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS;ENVIRONMENT" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set(extra "")
    if(ARG_ENVIRONMENT)
        string(FIND "${ARG_ENVIRONMENT}" "=" at)
        string(SUBSTRING "${ARG_ENVIRONMENT}" 0 ${at} variable)
        math(EXPR after "${at} + 1")
        string(SUBSTRING "${ARG_ENVIRONMENT}" ${after} -1 value)
        set(modification "${variable}=set:${value}")
        set(extra ENVIRONMENT_MODIFICATION "${modification}")
    endif()
    # NO_PRETTY_VALUES: a case is named by its index or its given name, never by the bytes of its value
    # (which change from build to build and run off the screen).
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "FROG_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS "${ARG_LABELS}" ${extra})
endfunction()
