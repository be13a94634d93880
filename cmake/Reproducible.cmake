# Two builds of the same sources, in different folders and at different times,
# give byte-identical programs, so that anyone can rebuild a release and check
# it against its SHA256SUMS:
# - wherever the compiler records a path (debug information, __FILE__), the
#   source folder becomes "." and the build folder "build". The build folder
#   is the more specific one and comes last, because the last matching map
#   wins. A compiler cache that hands the compiler relative paths (ccache with
#   a base folder) gives the source folder as seen from the build folder; that
#   is mapped to "." too, so builds with and without the cache agree;
# - the linker writes no time stamp into the PE header (it stays 0). The
#   resource directory carries none either: windres writes zeros.
file(RELATIVE_PATH _tessmo_source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" _tessmo_source_from_build "${_tessmo_source_from_build}")
set(_tessmo_prefix_maps -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
if(_tessmo_source_from_build)
  list(APPEND _tessmo_prefix_maps -ffile-prefix-map=${_tessmo_source_from_build}=.)
endif()
list(APPEND _tessmo_prefix_maps -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
foreach(_map IN LISTS _tessmo_prefix_maps)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${_map}>)
endforeach()
add_link_options(-Wl,--no-insert-timestamp)
