# The Windows program's own part, after the top-level CMakeLists.txt has defined it as on Linux: a GUI
# program (no console window) with the C and C++ runtimes linked in, so that it imports only system
# DLLs; its icon and manifest as resources, the installer, the helpers the tests under Wine run beside
# it, and the Windows backend's own unit tests.
set_target_properties(logic-quiz PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(logic-quiz PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--gc-sections)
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
