# The compiler of the two programs: MinGW-w64's win32-threads flavour, whose
# C++ runtime needs no function that Windows XP SP3 lacks.
set(TESSMO_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-i686.cmake)
