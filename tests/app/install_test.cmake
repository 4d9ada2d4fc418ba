# Installs the build into a fresh temporary prefix and plays the installed game headless to a result:
# the installed programs find their assets beside themselves, whatever the prefix.
# Run as: cmake -DBUILD=<build folder> -DWORK=<scratch folder> -P install_test.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${prefix} failed (${status})")
endif()
foreach(file bin/frogrun bin/frogrun-author share/applications/frogrun.desktop
             share/icons/hicolor/160x160/apps/frogrun.png share/frogrun/assets/Project.json
             share/frogrun/assets/Scenes/Start.json share/frogrun/assets/LevelConfig/LevelGroup.json
             share/frogrun/assets/Fonts/DejaVuSans.ttf share/frogrun/assets/Fonts/WenQuanYiMicroHei.ttf
             share/frogrun/assets/Strings/zh-Hans.json share/frogrun/levels)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install has no ${file}")
    endif()
endforeach()
execute_process(COMMAND ${prefix}/bin/frogrun --headless --autoplay --runs 1 --data-dir ${WORK}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0 OR NOT out MATCHES "run=1 level=1 result=(won|lost)")
    message(FATAL_ERROR "the installed frogrun did not play a run (status ${status}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${prefix}/bin/frogrun-author lint OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT out MATCHES "frogrun-author lint: [0-9]+ levels")
    message(FATAL_ERROR "the installed frogrun-author did not lint the installed levels (${status}):\n${out}")
endif()
message(STATUS "installed into ${prefix}; ${out}")
file(REMOVE_RECURSE ${WORK})
