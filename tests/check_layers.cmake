# Holds the source tree to its layers: each folder includes only itself and the folders listed for it,
# all of them beneath it, and no header reaches itself again through the headers it includes.
# Run as a test: cmake -DSOURCE_DIR=<tree> -P tests/check_layers.cmake
#
#   toolkit/app                 everything of the toolkit
#   toolkit/controls, reader    core, graphics, accessibility, base (not each other)
#   toolkit/core                graphics, accessibility, base
#   toolkit/graphics            base
#   toolkit/accessibility       base (all that a protocol module sees)
#   toolkit/base                nothing of ours
#
# Above the toolkit: backend/ knows nothing of the quiz (ui/, resources/), and the accessibility module
# (backend/atspi) and UI Automation's providers (backend/uia) see only the module's interface, its
# loader (backend/atspi/loader, linked into the program and called by the X11 backend) only the
# module's entry and no D-Bus; the JPEG decoder (backend/jpeg) only the toolkit's pictures and nothing
# of a platform, since every backend calls it; the Windows backend (backend/win32) stands on the
# toolkit, UI Automation's providers and the UTF-16 conversion (backend/utf16) both share, which
# stands on nothing of ours; the toolkit knows nothing of X11, D-Bus, Win32 or UI Automation, and its plain values
# and core headers nothing of cairo.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(below_toolkit_base)
set(below_toolkit_accessibility toolkit/base)
set(below_toolkit_graphics toolkit/base)
set(below_toolkit_core toolkit/graphics toolkit/accessibility toolkit/base)
set(below_toolkit_controls toolkit/core ${below_toolkit_core})
set(below_toolkit_reader toolkit/core ${below_toolkit_core})
set(below_toolkit_app toolkit/controls toolkit/reader ${below_toolkit_controls})
set(below_backend_fonts toolkit)
set(below_backend_headless backend/fonts backend/jpeg toolkit)
set(below_backend_theme toolkit/base)
set(below_backend_xsettings)
set(below_backend_win32 backend/uia backend/utf16 toolkit)
set(below_backend_x11 backend/fonts backend/theme backend/xsettings backend/atspi/loader toolkit)
set(below_backend_atspi toolkit/accessibility toolkit/base)
set(below_backend_uia backend/utf16 toolkit/accessibility toolkit/base)
set(below_backend_utf16)
set(below_backend_atspi_loader backend/atspi backend/modules toolkit/accessibility toolkit/base)
set(below_backend_modules)
set(below_backend_jpeg toolkit/graphics toolkit/base)
set(below_ui toolkit resources)

set(forbidden_toolkit "<X11/" "<systemd/" "<dbus/" "<windows.h>" "<windowsx.h>" "<cairo-win32.h>" "<uiautomation")
set(forbidden_toolkit_base "<cairo")
set(forbidden_toolkit_core_headers "<cairo")
set(forbidden_backend_atspi_loader "<systemd/" "<dbus/")
set(forbidden_backend_jpeg "<X11/" "<dlfcn.h>" "<unistd.h>" "<sys/" "<windows.h>")

set(folders toolkit/base toolkit/accessibility toolkit/graphics toolkit/core toolkit/controls toolkit/reader
            toolkit/app backend/fonts backend/theme backend/xsettings backend/headless backend/x11 backend/win32 backend/atspi
            backend/atspi/loader backend/uia backend/utf16 backend/modules backend/jpeg ui)

set(faults "")
set(headers "")
foreach(folder IN LISTS folders)
  string(REPLACE "/" "_" key "${folder}")
  set(allowed ${folder} ${below_${key}})
  file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  if(NOT files)
    string(APPEND faults "\n  ${folder}: no sources (moved? update this list)")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    set(own_includes "")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target "${CMAKE_MATCH_1}")
        list(APPEND own_includes "${target}")
        set(ok FALSE)
        foreach(prefix IN LISTS allowed)
          string(FIND "${target}" "${prefix}/" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          string(APPEND faults "\n  ${file}: includes \"${target}\", not beneath ${folder}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*(<[^>]+>)")
        set(system "${CMAKE_MATCH_1}")
        set(bans "")
        if(folder MATCHES "^toolkit/")
          list(APPEND bans ${forbidden_toolkit})
        endif()
        list(APPEND bans ${forbidden_${key}})
        if(file MATCHES "\\.h$")
          list(APPEND bans ${forbidden_${key}_headers})
        endif()
        foreach(ban IN LISTS bans)
          string(FIND "${system}" "${ban}" at)
          if(at EQUAL 0)
            string(APPEND faults "\n  ${file}: includes ${system}, which ${folder} must not")
          endif()
        endforeach()
      endif()
    endforeach()
    if(file MATCHES "\\.h$")
      list(APPEND headers ${file})
      set(includes_of_${file} ${own_includes})
    endif()
  endforeach()
endforeach()

# No cycles: the headers each header reaches, grown until nothing new is added, never hold itself.
foreach(header IN LISTS headers)
  set(reached "")
  set(frontier ${includes_of_${header}})
  while(frontier)
    list(POP_FRONT frontier next)
    if(next IN_LIST reached)
      continue()
    endif()
    list(APPEND reached ${next})
    list(APPEND frontier ${includes_of_${next}})
  endwhile()
  if(header IN_LIST reached)
    string(APPEND faults "\n  ${header}: includes itself through the headers it includes")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the layers:${faults}")
endif()
list(LENGTH headers header_count)
message(STATUS "Layers hold: ${header_count} headers, no include upwards or round in a circle")
