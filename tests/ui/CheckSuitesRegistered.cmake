# Every suite of the end-to-end test program has a CTest entry of its own, and
# every entry names a suite that exists: an entry whose filter matches nothing
# would pass without running a test, and a suite without an entry never runs.
#   cmake -DPROGRAM=... [-DEMULATOR=...] [-DPROGRAM_ARGS=--a,--b] -DREGISTERED=A,B,... -P CheckSuitesRegistered.cmake
string(REPLACE "," ";" arguments "${PROGRAM_ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${arguments} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result})")
endif()

# Suite lines start in the first column: "Suite." or, parameterized,
# "Instance/Suite." (with a "  # TypeParam" comment on typed suites).
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_]+/)?([A-Za-z0-9_]+)\\.")
    list(APPEND suites "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
  message(FATAL_ERROR "no suites found in the listing of ${PROGRAM}:\n${listing}")
endif()

string(REPLACE "," ";" registered "${REGISTERED}")
set(unregistered ${suites})
list(REMOVE_ITEM unregistered ${registered})
set(missing ${registered})
list(REMOVE_ITEM missing ${suites})
if(unregistered OR missing)
  message(FATAL_ERROR "suites without a CTest entry (add them to ui_suites in tests/ui/CMakeLists.txt): "
                      "${unregistered}\nentries without a suite: ${missing}")
endif()
list(LENGTH suites count)
message(STATUS "${count} suites, each with its CTest entry")
