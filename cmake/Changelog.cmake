# The release history is kept once, in Debian's changelog format (packaging/changelog), and read here
# for the other places that want it: RPM's %changelog, AppStream's <releases>, and the date the manual
# pages carry (so that a rebuild of the same release gives the same pages).
#
#   quiz_read_changelog(<changelog> <rpm-release> <rpm-changelog-out>)
# sets in the caller's scope:
#   QUIZ_CHANGELOG_VERSION     the newest entry's version
#   QUIZ_CHANGELOG_EPOCH       the newest entry's date, in seconds since 1970
#   QUIZ_APPSTREAM_RELEASES    one <release/> line per entry, newest first
# and writes the entries, newest first, in RPM's %changelog format to <rpm-changelog-out>; there a
# version without a Debian revision (a native package's) is given <rpm-release>, as RPM's entries name
# version and release.

# Runs `date` on an RFC 2822 date (the one a Debian changelog's trailer holds) with the given format.
function(_quiz_changelog_date rfc2822 format out)
  execute_process(COMMAND date -u -d "${rfc2822}" "+${format}"
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "changelog: cannot read the date '${rfc2822}'")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(quiz_read_changelog changelog rpm_release rpm_out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  # CMake's lists are strings split at semicolons: a semicolon in the text is kept aside while lines
  # are a list.
  file(READ ${changelog} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(rpm "")
  set(releases "")
  set(version "")
  set(body "")
  unset(newest_version)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\) ")
      set(version "${CMAKE_MATCH_1}")
      set(body "")
    elseif(line MATCHES "^  \\* (.*)$")
      string(APPEND body "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND body "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+>)  (.+)$")
      set(who "${CMAKE_MATCH_1}")
      set(when "${CMAKE_MATCH_2}")
      if(version STREQUAL "")
        message(FATAL_ERROR "changelog: a trailer without an entry in ${changelog}")
      endif()
      _quiz_changelog_date("${when}" "%a %b %d %Y" rpm_date)
      _quiz_changelog_date("${when}" "%F" iso_date)
      set(rpm_version "${version}")
      if(NOT rpm_version MATCHES "-")
        string(APPEND rpm_version "-${rpm_release}")
      endif()
      string(APPEND rpm "* ${rpm_date} ${who} - ${rpm_version}\n${body}\n")
      string(APPEND releases "    <release version=\"${version}\" date=\"${iso_date}\"/>\n")
      if(NOT DEFINED newest_version)
        set(newest_version "${version}")
        _quiz_changelog_date("${when}" "%s" newest_epoch)
      endif()
      set(version "")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "changelog: cannot read this line of ${changelog}:\n${line}")
    endif()
  endforeach()
  if(NOT DEFINED newest_version)
    message(FATAL_ERROR "changelog: no entry in ${changelog}")
  endif()
  string(STRIP "${releases}" releases)
  string(REPLACE "<semicolon>" ";" rpm "${rpm}")
  file(WRITE ${rpm_out} "${rpm}")
  set(QUIZ_CHANGELOG_VERSION "${newest_version}" PARENT_SCOPE)
  set(QUIZ_CHANGELOG_EPOCH "${newest_epoch}" PARENT_SCOPE)
  set(QUIZ_APPSTREAM_RELEASES "    ${releases}" PARENT_SCOPE)
endfunction()
