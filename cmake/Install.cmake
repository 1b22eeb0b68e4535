# What `cmake --install` puts under the prefix; the packages CPack builds (cmake/Package.cmake) hold
# exactly this. The program keeps its window description and picture inside itself and writes no
# files, so what is installed is the program, what the desktop shows of it (menu entry, icons,
# software-centre metadata), its manual page, and the licence and history a distribution asks for.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

# Who and where the project is, for the package fields, the copyright file and the metadata.
set(QUIZ_APP_ID org.logicquiz.LogicQuiz)
set(QUIZ_HOMEPAGE https://logicquiz.org/)
set(QUIZ_MAINTAINER "Logic Quiz developers <team@logicquiz.org>")

set(QUIZ_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/logic-quiz)
# Modules the program loads. One folder deeper than the private one: CPack's .deb runs ldconfig after
# installing any library in a folder directly under /usr/lib, a call lintian warns about.
set(QUIZ_MODULEDIR ${QUIZ_PRIVATE_LIBDIR}/modules)
set(QUIZ_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/logic-quiz)
set(QUIZ_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

set(QUIZ_RPM_RELEASE 1)
quiz_read_changelog(${PROJECT_SOURCE_DIR}/packaging/changelog ${QUIZ_RPM_RELEASE} ${QUIZ_PACKAGING_DIR}/rpm-changelog)
if(NOT QUIZ_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog's newest entry is ${QUIZ_CHANGELOG_VERSION}, the project is "
                  "${PROJECT_VERSION}: add an entry for this release")
endif()

# ---- Files made at build time: the manual pages, the compressed changelog, the filled-in templates.

configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${QUIZ_PACKAGING_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${QUIZ_APP_ID}.metainfo.xml.in
               ${QUIZ_PACKAGING_DIR}/${QUIZ_APP_ID}.metainfo.xml @ONLY)

# gzip -n: no name or time stamp inside, so the same input always gives the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${QUIZ_PACKAGING_DIR}/changelog COPYONLY)
add_custom_command(OUTPUT ${QUIZ_PACKAGING_DIR}/changelog.gz
  COMMAND gzip -9nkf ${QUIZ_PACKAGING_DIR}/changelog
  DEPENDS ${QUIZ_PACKAGING_DIR}/changelog
  VERBATIM)

# Manual pages are written in scdoc; each logic-quiz.1[.<lang>].scd becomes [<lang>/]man1/logic-quiz.1.gz,
# dated by the newest changelog entry.
find_program(SCDOC_EXECUTABLE scdoc)
if(NOT SCDOC_EXECUTABLE)
  message(WARNING "scdoc not found (scripts/setup.sh installs it): the manual pages are not built")
endif()
set(QUIZ_MANUALS "")
foreach(lang en ru)
  if(lang STREQUAL en)
    set(source logic-quiz.1.scd)
    set(dir man1)
  else()
    set(source logic-quiz.1.${lang}.scd)
    set(dir ${lang}/man1)
  endif()
  set(page ${QUIZ_PACKAGING_DIR}/man/${dir}/logic-quiz.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/man/${source} ${page}.scd @ONLY)
  if(SCDOC_EXECUTABLE)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUIZ_CHANGELOG_EPOCH}
              ${CMAKE_COMMAND} -DSCDOC=${SCDOC_EXECUTABLE} -DSOURCE=${page}.scd -DPAGE=${page}
              -P ${CMAKE_CURRENT_LIST_DIR}/RenderManual.cmake
      COMMAND gzip -9nf ${page}
      DEPENDS ${page}.scd ${CMAKE_CURRENT_LIST_DIR}/RenderManual.cmake
      VERBATIM)
    list(APPEND QUIZ_MANUALS ${page}.gz)
  endif()
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${QUIZ_PACKAGING_DIR}/changelog.gz ${QUIZ_MANUALS})

# ---- What is installed.

# install() that also notes its destinations: the RPM claims as its own only the folders named after
# the program, and leaves the others among them (/usr/share/man/man1 and the like) to the filesystem.
function(quiz_install)
  install(${ARGN})
  set(destination_follows OFF)
  foreach(arg IN LISTS ARGN)
    if(destination_follows)
      set_property(GLOBAL APPEND PROPERTY QUIZ_INSTALL_DESTINATIONS ${arg})
    endif()
    string(COMPARE EQUAL "${arg}" DESTINATION destination_follows)
  endforeach()
endfunction()

# Every ELF file the packages hold: the program, and any module it loads from QUIZ_MODULEDIR; add
# new ones to this list. All of them are installed executable, since rpmbuild reads the libraries
# only of executable ELF files (dpkg-shlibdeps reads every one). CMake on Debian would install a
# module without the bit, as Debian wants its shared libraries; for a private module lintian does
# not mind.
set(QUIZ_INSTALLED_TARGETS logic-quiz quiz_atspi)
set(CMAKE_INSTALL_SO_NO_EXE OFF)
quiz_install(TARGETS ${QUIZ_INSTALLED_TARGETS}
             RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
             LIBRARY DESTINATION ${QUIZ_MODULEDIR})

quiz_install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUIZ_APP_ID}.desktop
             DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
quiz_install(FILES ${QUIZ_PACKAGING_DIR}/${QUIZ_APP_ID}.metainfo.xml
             DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 128)
  quiz_install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
               DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
               RENAME logic-quiz.png)
endforeach()
foreach(page IN LISTS QUIZ_MANUALS)
  file(RELATIVE_PATH page_in_man ${QUIZ_PACKAGING_DIR}/man ${page})
  get_filename_component(section_dir ${page_in_man} DIRECTORY)
  quiz_install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section_dir})
endforeach()
quiz_install(FILES ${QUIZ_PACKAGING_DIR}/copyright ${QUIZ_PACKAGING_DIR}/changelog.gz
             DESTINATION ${QUIZ_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
