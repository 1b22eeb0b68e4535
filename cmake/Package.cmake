# The packages: `cpack` in the build tree (after building) writes the .deb and the .rpm, both from the
# install rules in cmake/Install.cmake. Each generator is told only what its format asks beyond them.
set(CPACK_GENERATOR DEB RPM)
set(CPACK_PACKAGE_NAME logic-quiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUIZ_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "Logic Quiz developers")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUIZ_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz of twenty questions on the basics of logic")
# Lines within 79 characters: Debian's tools and rpmlint both count them.
set(CPACK_PACKAGE_DESCRIPTION [[
A desktop quiz for school lessons: twenty single-choice questions in Russian
on the basics of logic (forms of thinking, propositions, Boolean algebra).
A grey picture lies under twenty numbered tiles, and every right answer takes
away the tile of its question's number: how much of the picture shows is the
result.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps debug information for developers; the packages do not need it.
set(CPACK_STRIP_FILES ON)
# Whatever the builder's umask, folders are created as a distribution's are.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---- Debian
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIZ_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from what every installed ELF file links (dpkg-shlibdeps); the fonts are only looked
# up at run time, by fontconfig, as the metric-compatible faces for the ones the window description
# names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")

# ---- RPM
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE ${QUIZ_RPM_RELEASE})
set(CPACK_RPM_PACKAGE_SUMMARY "Quiz of twenty questions on the basics of logic")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_LICENSE "MIT AND CC0-1.0")
set(CPACK_RPM_PACKAGE_GROUP "Education")
set(CPACK_RPM_CHANGELOG_FILE ${QUIZ_PACKAGING_DIR}/rpm-changelog)
# The menu entry and the metadata name /usr/bin/logic-quiz: the package cannot move elsewhere.
set(CPACK_PACKAGE_RELOCATABLE OFF)
# Requires come from rpmbuild's reading of every executable ELF file (AutoReq, on by default).
# The fonts are a weak dependency on the capability RPM distributions' font packages provide, since
# those packages are named differently from one distribution to the next; CPack has no variable for
# Recommends, so those lines go in as extra header definitions with the packager's. No build-id
# links: no debug-information package goes with them. A module in the program's private folder is the
# program's own, not a library for rpm to offer other packages.
set(CPACK_RPM_SPEC_MORE_DEFINE "Packager: ${QUIZ_MAINTAINER}
Recommends: font(liberationsans)
Recommends: font(liberationserif)
%define _build_id_links none
%global __provides_exclude_from ^${CPACK_PACKAGING_INSTALL_PREFIX}/${QUIZ_PRIVATE_LIBDIR}/")

# The package owns only the folders named after it; the others it installs into (/usr/share/man/man1,
# /usr/share/icons/hicolor/32x32/apps and their parents) belong to the filesystem or the desktop.
get_property(destinations GLOBAL PROPERTY QUIZ_INSTALL_DESTINATIONS)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION "")
foreach(dir IN LISTS destinations)
  if(NOT IS_ABSOLUTE ${dir})
    set(dir ${CPACK_PACKAGING_INSTALL_PREFIX}/${dir})
  endif()
  while(NOT dir STREQUAL "/")
    if(NOT dir MATCHES "/logic-quiz(/|$)")
      list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${dir})
    endif()
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION)

# `make package_source` would otherwise sweep every build directory into the tarball.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
