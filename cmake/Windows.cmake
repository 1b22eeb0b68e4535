# The Windows program, cross-built with MinGW-w64 (cmake/windows' toolchain file) against static
# libraries: the same toolkit, quiz and entry as on Linux, on the Windows backend (backend/win32/),
# with the JPEG decoder linked in and GDI's fonts. Included by the top-level CMakeLists.txt in place of
# everything of X11, D-Bus and fontconfig.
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

file(GLOB TOOLKIT_SOURCES CONFIGURE_DEPENDS toolkit/*/*.cpp)
add_library(toolkit STATIC ${TOOLKIT_SOURCES})
target_include_directories(toolkit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(toolkit PUBLIC win_cairo PRIVATE nlohmann_json::nlohmann_json)

file(GLOB JPEG_SOURCES CONFIGURE_DEPENDS backend/jpeg/*.cpp)
add_library(backend_jpeg STATIC ${JPEG_SOURCES})
target_link_libraries(backend_jpeg PUBLIC toolkit JPEG::JPEG)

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

# The window description's compact form is made at build time by a tool that runs here, on the
# machine that builds: compiled with its own compiler.
find_program(QUIZ_HOST_CXX NAMES c++ g++ REQUIRED)
set(QUIZ_HOST_FORM_TOOL ${CMAKE_CURRENT_BINARY_DIR}/host/form-to-compact)
set(QUIZ_FORM_TOOL_SOURCES tools/form_to_compact.cpp toolkit/reader/json_tree.cpp toolkit/reader/compact_form.cpp)
add_custom_command(OUTPUT ${QUIZ_HOST_FORM_TOOL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
  COMMAND ${QUIZ_HOST_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR} ${QUIZ_FORM_TOOL_SOURCES} -o ${QUIZ_HOST_FORM_TOOL}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS ${QUIZ_FORM_TOOL_SOURCES}
  VERBATIM)
set(QUIZ_COMPACT_FORM ${CMAKE_CURRENT_BINARY_DIR}/generated/compact/Unit1.json)
add_custom_command(OUTPUT ${QUIZ_COMPACT_FORM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/compact
  COMMAND ${QUIZ_HOST_FORM_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/resources/Unit1.json ${QUIZ_COMPACT_FORM}
  DEPENDS ${QUIZ_HOST_FORM_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/resources/Unit1.json
  VERBATIM)
# The description names the icon's uncompressed copy, made by another tool that runs here (the window
# itself takes the program's icon resource).
set(QUIZ_HOST_ICON_TOOL ${CMAKE_CURRENT_BINARY_DIR}/host/icon-to-pam)
# (the host's own libraries, not the cross-built ones the toolchain points pkg-config at)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_PATH
                        --unset=PKG_CONFIG_SYSROOT_DIR pkg-config --cflags --libs cairo
                OUTPUT_VARIABLE QUIZ_HOST_CAIRO OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(QUIZ_HOST_CAIRO UNIX_COMMAND "${QUIZ_HOST_CAIRO}")
add_custom_command(OUTPUT ${QUIZ_HOST_ICON_TOOL}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
  COMMAND ${QUIZ_HOST_CXX} -std=c++20 -O1 tools/icon_to_pam.cpp ${QUIZ_HOST_CAIRO} -o ${QUIZ_HOST_ICON_TOOL}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  DEPENDS tools/icon_to_pam.cpp
  VERBATIM)
set(QUIZ_ICON_PAM ${CMAKE_CURRENT_BINARY_DIR}/generated/icon-32.pam)
add_custom_command(OUTPUT ${QUIZ_ICON_PAM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${QUIZ_HOST_ICON_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon-32.png ${QUIZ_ICON_PAM}
  DEPENDS ${QUIZ_HOST_ICON_TOOL} ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon-32.png
  VERBATIM)
include(cmake/EmbedResources.cmake)
embed_resources(quiz_resources ${QUIZ_COMPACT_FORM} resources/picture.jpg ${QUIZ_ICON_PAM})

file(GLOB UI_SOURCES CONFIGURE_DEPENDS ui/*.cpp)
add_library(quiz_ui STATIC ${UI_SOURCES})
target_link_libraries(quiz_ui PUBLIC toolkit quiz_resources)

add_library(quiz_app STATIC app/run_quiz.cpp app/hand_over.cpp app/win32/startup.cpp)
target_link_libraries(quiz_app PUBLIC quiz_ui backend_win32 backend_jpeg)

# A GUI program (no console window), the C and C++ runtimes linked in: it imports only system DLLs.
add_executable(logic-quiz WIN32 app/main.cpp)
target_link_libraries(logic-quiz PRIVATE quiz_app)
target_link_options(logic-quiz PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--gc-sections)
# Its icon and manifest as resources, the installer, and the helpers the tests under Wine run beside it.
include(cmake/windows/ProgramResources.cmake)
quiz_windows_resources(logic-quiz)
include(cmake/windows/Installer.cmake)
quiz_windows_installer(logic-quiz)
include(cmake/windows/TestHelpers.cmake)

# The Windows backend's own unit tests, run under Wine: GoogleTest built from Debian's sources of it.
option(QUIZ_TESTS "Build the tests" ON)
if(QUIZ_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  file(GLOB WIN32_TEST_SOURCES CONFIGURE_DEPENDS tests/win32/*_test.cpp)
  add_executable(win32_unit_tests ${WIN32_TEST_SOURCES})
  target_link_libraries(win32_unit_tests PRIVATE backend_win32 gtest gtest_main)
  target_link_options(win32_unit_tests PRIVATE -static -static-libgcc -static-libstdc++)
  find_program(QUIZ_WINE wine)
  if(QUIZ_WINE)
    # A prefix of the build tree's own, never the user's, on an X server of its own: some tests make
    # windows.
    add_test(NAME Win32UnitTests COMMAND xvfb-run -a ${CMAKE_COMMAND} -E env
             WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-prefix WINEDEBUG=-all ${QUIZ_WINE} $<TARGET_FILE:win32_unit_tests>)
    set_tests_properties(Win32UnitTests PROPERTIES LABELS unit)
  endif()
endif()
