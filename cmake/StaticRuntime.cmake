# Link the C++ runtime, libgcc and winpthread statically, so that the programs
# import only Windows system DLLs and run from any folder on a clean Windows.
function(tessmo_static_runtime target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

# A Windows GUI program: no console window, address-space randomisation and
# no executable data.
function(tessmo_windows_program target)
  tessmo_static_runtime(${target})
  target_link_options(${target} PRIVATE -mwindows -municode -Wl,--dynamicbase -Wl,--nxcompat)
  target_compile_definitions(${target} PRIVATE UNICODE _UNICODE)
endfunction()
