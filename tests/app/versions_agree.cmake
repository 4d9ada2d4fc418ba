# Both programs print the one version the build sets: "frogrun 1.2.3" and "frogrun-author 1.2.3".
# Run as: cmake -DFROGRUN=... -DAUTHOR=... -DVERSION=... -P versions_agree.cmake
foreach(program FROGRUN AUTHOR)
    execute_process(COMMAND ${${program}} --version OUTPUT_VARIABLE out RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${${program}} --version exited with ${status}")
    endif()
    string(REGEX REPLACE "^[a-z-]+ " "" version "${out}")
    if(NOT version STREQUAL VERSION)
        message(FATAL_ERROR "${${program}} --version printed \"${out}\", not version ${VERSION}")
    endif()
endforeach()
