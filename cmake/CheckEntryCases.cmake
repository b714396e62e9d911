# Checks that a test program's ctest entries together run each of its cases exactly once:
# entries that pick their cases by filter (MW_TEST_CASES, tests/CMakeLists.txt) go stale when
# a case is renamed or a filter overlaps another. Sharding within an entry splits that
# entry's cases exactly, so each entry's filter is checked as a whole.
# Run with -DPROGRAM=<test program> -DFILTERS=<the entries' filters, "," between them>.
cmake_minimum_required(VERSION 3.25)

# The cases a filter picks, as "Suite.Case" names, into the variable named out.
function(cases_of filter out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=GTEST_FILTER "MW_TEST_CASES=${filter}" ${PROGRAM}
                          --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result})")
  endif()
  # Parameters are printed after "#"; names hold no character that CMake's lists treat apart.
  string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(cases "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  (.+)$")
      list(APPEND cases "${suite}${CMAKE_MATCH_1}")
    else()
      set(suite "${line}")
    endif()
  endforeach()
  set(${out} ${cases} PARENT_SCOPE)
endfunction()

cases_of("*" all)
string(REPLACE "," ";" filters "${FILTERS}")
set(faults "")
set(ran "")
foreach(filter IN LISTS filters)
  cases_of("${filter}" picked)
  if(NOT picked)
    list(APPEND faults "the entry of '${filter}' runs no case")
  endif()
  list(APPEND ran ${picked})
endforeach()
foreach(case IN LISTS all)
  list(FIND ran "${case}" first)
  if(first EQUAL -1)
    list(APPEND faults "${case} runs in no entry")
  else()
    list(REMOVE_AT ran ${first})
    list(FIND ran "${case}" again)
    if(NOT again EQUAL -1)
      list(APPEND faults "${case} runs in two entries")
    endif()
  endif()
endforeach()
list(LENGTH all count)
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${PROGRAM}:\n${text}")
endif()
message(STATUS "each of ${count} cases runs in one entry")
