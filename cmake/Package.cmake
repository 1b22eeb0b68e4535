# The package: `cpack` in the build tree (after building) writes the .deb from the
# install rules in cmake/Install.cmake. Each generator is told only what its format asks beyond them.
set(CPACK_GENERATOR DEB)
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

# `make package_source` would otherwise sweep every build directory into the tarball.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
