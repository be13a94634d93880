# The two programs are built by another compiler than their tests (see
# toolchain-mingw-i686.cmake), and CMake has one compiler per tree: the
# programs get a tree of their own, build/win32/programs, configured and
# built as a step of this one. Their files land where this tree would have
# put them (fs2002/, fs2004/), and here each is an imported target of its
# usual name, so that tests name it as before.
include(ExternalProject)

# tessmo_imported_program NAME: this tree's stand-in for the program NAME of
# the current folder.
function(tessmo_imported_program name)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}${CMAKE_EXECUTABLE_SUFFIX})
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${file})
  add_dependencies(${name} tessmo_programs)
  set_property(GLOBAL APPEND PROPERTY TESSMO_PROGRAM_FILES ${file})
endfunction()

# After the edition folders: the programs' tree, which makes the files they named.
function(tessmo_add_programs_tree)
  get_property(files GLOBAL PROPERTY TESSMO_PROGRAM_FILES)
  set(args)
  foreach(var CMAKE_BUILD_TYPE CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER)
    if(DEFINED ${var})
      list(APPEND args -D${var}=${${var}})
    endif()
  endforeach()
  ExternalProject_Add(tessmo_programs
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    PREFIX ${CMAKE_BINARY_DIR}/programs
    BINARY_DIR ${CMAKE_BINARY_DIR}/programs/tree
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-i686-win32.cmake
               -DTESSMO_PROGRAMS_ONLY=ON -DTESSMO_PROGRAMS_OUTPUT=${CMAKE_BINARY_DIR} ${args}
    # Its own build decides what is out of date.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${files})
endfunction()
