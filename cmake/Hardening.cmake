# Stack canaries and checked memory and string functions for everything built
# for Windows, where this MinGW-w64 has them. Their runtime (libssp) is linked
# in statically with the rest (StaticRuntime.cmake), so no libssp-0.dll is
# imported. _FORTIFY_SOURCE acts only in optimised code (the default
# RelWithDebInfo build); in a Debug build it does nothing.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_FLAGS "-O2 -fstack-protector-strong")
set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=2)
set(CMAKE_REQUIRED_LINK_OPTIONS -static -fstack-protector-strong)
# Compiles only when the headers turn the copy below into a checked call, and
# links only when that call's runtime can be linked in statically.
check_cxx_source_compiles([[
#include <cstring>
#if !defined(__MINGW_FORTIFY_LEVEL) || __MINGW_FORTIFY_LEVEL < 2
#error checked functions are not in force
#endif
char buffer[8];
int main(int argc, char** argv) {
  std::memcpy(buffer, argv[0], static_cast<std::size_t>(argc));
  return buffer[0];
}
]] TESSMO_HARDENING_WORKS)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_DEFINITIONS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(TESSMO_HARDENING_WORKS)
  add_compile_options(-fstack-protector-strong)
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(-fstack-protector-strong)
else()
  message(WARNING "This MinGW-w64 cannot link stack canaries and checked functions statically; "
                  "the Windows programs are built without them")
endif()
