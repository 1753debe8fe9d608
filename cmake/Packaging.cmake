# The Debian package: `cpack -G DEB` in a build folder writes
# turnavi_<version>_<arch>.deb from the install rules of cmake/Install.cmake, with the
# files under /usr. Depends is computed from the shared libraries the executables
# load (dpkg-shlibdeps, from dpkg-dev): Qt, pugixml, libxml2 (the HTML reader of the
# engine scripts) and the C++ runtime. turnavi-cli opens libxml2 only when a script
# parses HTML (src/cli/libxml2_on_demand.cpp); the commands module and the window link
# it, which keeps it in Depends.
set(CPACK_PACKAGE_NAME turnavi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TURNAVI_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${TURNAVI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turkish-language meta-search and newspapers companion")
set(CPACK_PACKAGE_DESCRIPTION
    "Turnavi sends one query to many web search engines at once and merges their\n"
    "hits into one sortable list that can be opened or exported as HTML, text or CSV.\n"
    "Its newspapers directory shows Turkish newspapers, their sections, columnists\n"
    "and current articles as a tree with favourites on top and opens articles in\n"
    "an embedded browser. Search engines are data: XML documents whose engines\n"
    "carry small scripts run by Turnavi's own interpreter.\n"
    "\n"
    "The package also holds turnavi-cli, the same pipelines on the command line, and\n"
    "turnavi-devserver, the local test server of the development mode.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TURNAVI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TURNAVI_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's translations of Qt's own dialogs and buttons (the file and message dialogs);
# without them those are in English.
if(TURNAVI_GUI)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/deb/postinst ${PROJECT_SOURCE_DIR}/packaging/deb/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
