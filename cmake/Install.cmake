# What `cmake --install` puts under the prefix, and the Debian package CPack builds from the same rules:
# the program, its menu entry, its icon in the two sizes the desktop looks for, and in its private
# library folder the accessibility module it loads when a screen reader may listen. Nothing else: the
# program keeps its window description and picture inside itself and writes no files.
include(GNUInstallDirs)

install(TARGETS logic-quiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The accessibility module, in the program's private folder, where the program looks for it.
install(TARGETS quiz_atspi LIBRARY DESTINATION ${QUIZ_A11Y_MODULE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/logic-quiz.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32 128)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME logic-quiz.png)
endforeach()

# The package: `cpack` in the build tree (after building) writes logic-quiz_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME logic-quiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Logic quiz developers <quiz@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz of twenty questions on the basics of logic")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop quiz of twenty single-choice questions in Russian on the basics of logic.\nA grey picture lies under twenty numbered tiles; every right answer takes away\nthe tile of its question's number.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information for developers; the package does not need it.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from what the binary links (dpkg-shlibdeps); the fonts are only looked up at run time,
# by fontconfig, as the metric-compatible faces for the ones the window description names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")

# `make package_source` would otherwise sweep every build directory into the tarball.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
