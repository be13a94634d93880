# Cross build for 32-bit Windows: the simulators are 32-bit and keep their
# registry keys in the 32-bit view, which only a 32-bit program reads by default.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The -posix flavour gives std::thread and std::mutex, which GoogleTest needs;
# its C++ runtime brings winpthread, which imports GetTickCount64, a function
# Windows XP lacks. So the two programs come from the win32-threads flavour
# (toolchain-mingw-i686-win32.cmake, in a tree of their own: WindowsPrograms.cmake).
if(NOT DEFINED TESSMO_MINGW_THREADS)
  set(TESSMO_MINGW_THREADS posix)
endif()
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-${TESSMO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-${TESSMO_MINGW_THREADS})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests of the Windows build run under Wine through this wrapper.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
