# The web build (preset `web`, Debian's Emscripten): the header-only libraries from a staged folder of
# links (never the whole system include folder, which would bring the host's SDL and GL headers in),
# WebGL 2 and OpenAL from Emscripten's own libraries, exceptions on at compile and link.
#
# Every program runs under node with the host's disk (NODERAWFS), so the tools make the generated
# assets, the level tools and the headless game run and the tests pass as on the desktop. The page
# (target frogrun-page, app/web/) is the game for a browser: the assets preloaded into its own file
# system and the data folder on IndexedDB.

set(FROG_BACKEND web)

set(staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${staged})
foreach(header_folder glm nlohmann spdlog fmt stb tweeny CLI)
    if(EXISTS /usr/include/${header_folder} AND NOT EXISTS ${staged}/${header_folder})
        file(CREATE_LINK /usr/include/${header_folder} ${staged}/${header_folder} SYMBOLIC)
    endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${staged})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${staged})
# Debian's spdlog uses the external fmt; both in header-only mode, as no compiled copy exists for wasm.
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${staged})
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${staged})
set(STB_INCLUDE_DIR ${staged}/stb)
set(TWEENY_INCLUDE_DIR ${staged})

set(FROG_RENDER_LIBS "")
set(FROG_PLATFORM_LIBS "")
set(FROG_AUDIO_LIBS openal)

add_compile_options(-fexceptions)
# WebGL 2 carries every GLES 3.0 call the renderer makes.
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                 # Programs for node read and write the host's disk; the page has its own file system.
                 "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:FROG_BROWSER>>>:-sNODERAWFS=1;-sEXIT_RUNTIME=1>")

# GoogleTest from Debian's sources (its GTest:: targets), built for wasm like the rest.
if(FROG_BUILD_TESTS)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
