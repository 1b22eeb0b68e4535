# Cross-compiling for 32-bit Windows with MinGW-w64 (its POSIX threads flavour, for std::thread),
# against the static libraries scripts/build-windows.sh builds into build-windows/deps/ (or into the
# prefix QUIZ_WINDOWS_DEPS names). Everything is linked static: the program imports only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUIZ_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QUIZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUIZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUIZ_MINGW}-windres)
set(CMAKE_AR ${QUIZ_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUIZ_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT QUIZ_WINDOWS_DEPS)
  if(DEFINED ENV{QUIZ_WINDOWS_DEPS})
    set(QUIZ_WINDOWS_DEPS $ENV{QUIZ_WINDOWS_DEPS})
  else()
    get_filename_component(QUIZ_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../../build-windows/deps ABSOLUTE)
  endif()
endif()
# try_compile's projects read this file again: they see the same prefix.
set(ENV{QUIZ_WINDOWS_DEPS} ${QUIZ_WINDOWS_DEPS})

set(CMAKE_FIND_ROOT_PATH ${QUIZ_WINDOWS_DEPS} /usr/${QUIZ_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the prefix's libraries, and gives what linking them statically needs.
set(ENV{PKG_CONFIG_LIBDIR} ${QUIZ_WINDOWS_DEPS}/lib/pkgconfig:${QUIZ_WINDOWS_DEPS}/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
