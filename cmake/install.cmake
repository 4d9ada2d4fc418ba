# What `cmake --install` puts under the prefix, and the packages CPack makes of it (README "Install"):
#   bin/frogrun, bin/frogrun-author
#   share/frogrun/assets     the packaged assets with the generated ones (fonts included) in one tree
#   share/frogrun/levels     the authoring scenes frogrun-author works on
#   share/applications/frogrun.desktop, share/icons/hicolor/160x160/apps/frogrun.png
# The programs find share/frogrun beside their own folder (app/install_paths.h), so any prefix works.
include(GNUInstallDirs)
install(TARGETS frogrun frogrun-author RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/frogrun/assets)
install(DIRECTORY ${FROG_GENERATED_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/frogrun/assets)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/levels/ DESTINATION ${CMAKE_INSTALL_DATADIR}/frogrun/levels)
install(FILES ${CMAKE_SOURCE_DIR}/app/frogrun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FROG_GENERATED_ASSETS_DIR}/UI/Sprites/skin_frog.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/160x160/apps RENAME frogrun.png)

set(CPACK_PACKAGE_NAME frogrun)
set(CPACK_PACKAGE_VENDOR "FrogRun developers")
set(CPACK_PACKAGE_CONTACT "FrogRun developers <frogrun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait 3D runner: steer a frog that bystanders kiss into a human")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_FILE_NAME "frogrun-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link (GLES, EGL) become the package's dependencies. SDL2 and SDL_mixer
# are loaded only when a window or a sound device opens, so no linker entry names them: they are listed
# by hand (SDL_mixer's package brings SDL2's, which is named too for the window).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libsdl2-mixer-2.0-0")
include(CPack)
