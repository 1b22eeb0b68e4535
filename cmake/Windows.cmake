# What Windows brings to the program, cross-built with MinGW-w64 (cmake/windows' toolchain file)
# against static libraries: cairo as the toolkit links it, the Windows backend (backend/win32/) with
# UI Automation's providers, and the build's tools compiled for the machine that builds. Included by
# the top-level CMakeLists.txt in place of everything of X11, D-Bus and fontconfig; the toolkit, the
# quiz and the entry are defined there once for both platforms, and the program's Windows part in
# cmake/windows/Program.cmake.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED cairo cairo-win32 cairo-ft)
find_package(JPEG REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

# cairo as a static library: its functions are not a DLL's imports.
add_library(win_cairo INTERFACE)
target_include_directories(win_cairo INTERFACE ${CAIRO_STATIC_INCLUDE_DIRS})
target_compile_definitions(win_cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
target_link_directories(win_cairo INTERFACE ${CAIRO_STATIC_LIBRARY_DIRS})
target_link_libraries(win_cairo INTERFACE ${CAIRO_STATIC_LIBRARIES} gdi32 msimg32)

# Windows 7's functions are the most the program calls by name; later ones are looked up when it runs.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

set(QUIZ_CAIRO win_cairo)

# UTF-8 to Windows' UTF-16 and back, for the window code and UI Automation alike.
add_library(backend_utf16 STATIC backend/utf16/utf16.cpp)
target_include_directories(backend_utf16 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# UI Automation's providers: the core itself is loaded only once a client asks.
file(GLOB UIA_SOURCES CONFIGURE_DEPENDS backend/uia/*.cpp)
add_library(backend_uia STATIC ${UIA_SOURCES})
target_link_libraries(backend_uia PUBLIC toolkit backend_utf16 ole32 oleaut32 uuid)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS backend/win32/*.cpp)
add_library(backend_win32 STATIC ${WIN32_SOURCES})
target_link_libraries(backend_win32 PUBLIC toolkit backend_utf16 backend_uia user32 gdi32)
set(QUIZ_BACKEND backend_win32)
set(QUIZ_STARTUP app/win32/startup.cpp)

# The window description's compact form is made at build time by a tool that runs here, on the
# machine that builds: compiled with its own compiler.
find_program(QUIZ_HOST_CXX NAMES c++ g++ REQUIRED)
set(QUIZ_FORM_TOOL ${CMAKE_CURRENT_BINARY_DIR}/host/form-to-compact)
set(QUIZ_FORM_TOOL_SOURCES tools/form_to_compact.cpp toolkit/reader/json_tree.cpp toolkit/reader/compact_form.cpp)
add_custom_command(OUTPUT ${QUIZ_FORM_TOOL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
  COMMAND ${QUIZ_HOST_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR} ${QUIZ_FORM_TOOL_SOURCES} -o ${QUIZ_FORM_TOOL}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${QUIZ_FORM_TOOL_SOURCES}
  VERBATIM)
# The description names the icon's uncompressed copy, made by another tool that runs here (the window
# itself takes the program's icon resource).
set(QUIZ_ICON_TOOL ${CMAKE_CURRENT_BINARY_DIR}/host/icon-to-pam)
# (the host's own libraries, not the cross-built ones the toolchain points pkg-config at)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
                        --unset=PKG_CONFIG_SYSROOT_DIR pkg-config --cflags --libs cairo
                OUTPUT_VARIABLE QUIZ_HOST_CAIRO OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(QUIZ_HOST_CAIRO UNIX_COMMAND "${QUIZ_HOST_CAIRO}")
add_custom_command(OUTPUT ${QUIZ_ICON_TOOL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
  COMMAND ${QUIZ_HOST_CXX} -std=c++20 -O1 tools/icon_to_pam.cpp ${QUIZ_HOST_CAIRO} -o ${QUIZ_ICON_TOOL}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS tools/icon_to_pam.cpp
  VERBATIM)
