# Install layout (GNU directories under CMAKE_INSTALL_PREFIX):
#   bin/turnavi, bin/turnavi-cli, bin/turnavi-devserver
#   lib[/<multiarch>]/turnavi/       libturnavi_webengine.so, the window's web-engine module;
#                                     libturnavi_cli_commands.so, turnavi-cli's network commands
#   share/turnavi/                    clips, SearchEngines.xml, feeds.opml, devserver/ (test pages)
#   share/applications/<id>.desktop   menu entry
#   share/icons/hicolor/*/apps/       program icon, 16 to 256 and scalable
#   share/metainfo/<id>.metainfo.xml  AppStream metadata
#   share/man/man1/                   manual pages
#   share/doc/turnavi/changelog.gz    change log
# The programs find share/turnavi relative to their own folder (install_dirs.h).
include(GNUInstallDirs)

set(TURNAVI_APP_ID org.turnavi.Turnavi)
set(TURNAVI_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/turnavi)
set(TURNAVI_RELEASE_DATE 2026-12-13)
set(TURNAVI_PROJECT_URL "https://www.turnavi.com.tr/" CACHE STRING
    "Home page named in the AppStream metadata and the Debian package")
set(TURNAVI_SCREENSHOT_URL "https://www.turnavi.com.tr/docs/screenshots" CACHE STRING
    "Where docs/screenshots/ is published; the AppStream screenshots point there")
set(TURNAVI_DEVELOPER_NAME "Turnavi developers" CACHE STRING "Developer named in the AppStream metadata")
set(TURNAVI_MAINTAINER "Turnavi developers <paket@turnavi.com.tr>" CACHE STRING
    "Maintainer field of the Debian package")

file(RELATIVE_PATH TURNAVI_DATA_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/turnavi)
set(TURNAVI_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/turnavi)
file(RELATIVE_PATH TURNAVI_MODULE_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/turnavi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/install_dirs.h.in
               ${CMAKE_BINARY_DIR}/generated/turnavi/install_dirs.h @ONLY)

# Called at the end of the top-level CMakeLists.txt, when the targets exist.
function(turnavi_install_rules)
  set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
  set(_gen ${CMAKE_BINARY_DIR}/packaging)

  foreach(_exe turnavi turnavi-cli turnavi-devserver)
    if(TARGET ${_exe})
      install(TARGETS ${_exe} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
  foreach(_module turnavi_webengine turnavi_cli_commands)
    if(TARGET ${_module})
      install(TARGETS ${_module} LIBRARY DESTINATION ${TURNAVI_MODULE_INSTALL_DIR})
    endif()
  endforeach()

  install(FILES ${PROJECT_SOURCE_DIR}/data/SearchEngines.xml ${PROJECT_SOURCE_DIR}/data/feeds.opml
          DESTINATION ${TURNAVI_DATA_INSTALL_DIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/devserver DESTINATION ${TURNAVI_DATA_INSTALL_DIR})

  # Manual pages, gzip-compressed as Debian wants them.
  set(_mans turnavi-cli turnavi-devserver)
  if(TURNAVI_GUI)
    list(APPEND _mans turnavi)
  endif()
  set(_man_outputs)
  foreach(_man ${_mans})
    configure_file(${_pkg}/${_man}.1.in ${_gen}/${_man}.1 @ONLY)
    add_custom_command(OUTPUT ${_gen}/${_man}.1.gz
      COMMAND gzip -9 -n -c ${_gen}/${_man}.1 > ${_gen}/${_man}.1.gz
      DEPENDS ${_gen}/${_man}.1)
    list(APPEND _man_outputs ${_gen}/${_man}.1.gz)
  endforeach()
  # The package's change log, where Debian keeps a native package's (share/doc/turnavi).
  configure_file(${_pkg}/deb/changelog.in ${_gen}/changelog @ONLY)
  add_custom_command(OUTPUT ${_gen}/changelog.gz
    COMMAND gzip -9 -n -c ${_gen}/changelog > ${_gen}/changelog.gz
    DEPENDS ${_gen}/changelog)
  add_custom_target(turnavi_install_files ALL DEPENDS ${_man_outputs} ${_gen}/changelog.gz)
  install(FILES ${_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${_gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  if(NOT TURNAVI_GUI)
    return()
  endif()
  file(GLOB _clips ${PROJECT_SOURCE_DIR}/data/clips/*.gif)
  install(FILES ${_clips} DESTINATION ${TURNAVI_DATA_INSTALL_DIR})
  install(FILES ${_pkg}/${TURNAVI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${_pkg}/${TURNAVI_APP_ID}.metainfo.xml.in ${_gen}/${TURNAVI_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${_gen}/${TURNAVI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(_size 16 22 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${_size}x${_size}/apps/${TURNAVI_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/turnavi.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TURNAVI_APP_ID}.svg)
endfunction()
