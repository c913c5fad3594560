# Lists the test suites of a GoogleTest program and writes a CTest file that
# runs each suite as one test, in one process: starting a process per test
# case cost more than most cases themselves. Run after the program is linked:
#   cmake -DTEST_EXECUTABLE=... -DTEST_PREFIX=... -DTEST_DIR=... -DCTEST_FILE=...
#         -DTEST_ENV=... -P discover_suites.cmake
# TEST_ENV holds NAME=VALUE settings for every suite's environment, separated
# by "|"; suites whose names match KILL_SUITES (a regular expression) get
# KILL_ENV after them, and run case by case: they kill forked copies of the
# program at every point of its work, which makes each case long. Their cases
# whose names match KILL_SHARDED run as KILL_SHARDS tests each, the k-th with
# PALVERON_KILL_SHARD=k/KILL_SHARDS (each trying every KILL_SHARDS-th point).
# Suites whose names match SKIP_SUITES are not listed.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_DIR}"
  TIMEOUT 600
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# Each test: its CTest name, its filter and its environment.
set(names)
set(filters)
string(REPLACE "|" ";" env "${TEST_ENV}")
string(REPLACE "|" ";" killEnv "${TEST_ENV}|${KILL_ENV}")
set(suite "")
set(split FALSE)
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot,
  # perhaps followed by "  # TypeParam = ..."; case lines are indented, and
  # a parameterised case is followed by "  # GetParam() = ...".
  if(line MATCHES "^([A-Za-z_0-9/]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(split FALSE)
    if(SKIP_SUITES AND suite MATCHES "${SKIP_SUITES}")
      # not listed
    elseif(KILL_SUITES AND suite MATCHES "${KILL_SUITES}")
      set(split TRUE)
    else()
      list(APPEND names "${TEST_PREFIX}:${suite}")
      list(APPEND filters "${suite}.*")
      list(APPEND envs "env")
    endif()
  elseif(split AND line MATCHES "^  ([A-Za-z_0-9/]+)")
    set(case "${CMAKE_MATCH_1}")
    if(KILL_SHARDED AND KILL_SHARDS GREATER 1 AND case MATCHES "${KILL_SHARDED}")
      foreach(k RANGE 1 ${KILL_SHARDS})
        list(APPEND names "${TEST_PREFIX}:${suite}.${case} [${k}/${KILL_SHARDS}]")
        list(APPEND filters "${suite}.${case}")
        set(shardEnv${k} "${killEnv};PALVERON_KILL_SHARD=${k}/${KILL_SHARDS}")
        list(APPEND envs "shardEnv${k}")
      endforeach()
    else()
      list(APPEND names "${TEST_PREFIX}:${suite}.${case}")
      list(APPEND filters "${suite}.${case}")
      list(APPEND envs "killEnv")
    endif()
  endif()
endforeach()

set(out "# Written by discover_suites.cmake for ${TEST_EXECUTABLE}\n")
foreach(name filter envName IN ZIP_LISTS names filters envs)
  set(testEnv "${${envName}}")
  string(APPEND out "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] "
                    "[==[--gtest_filter=${filter}]==] --gtest_brief=1)\n")
  string(APPEND out "set_tests_properties([==[${name}]==] PROPERTIES "
                    "WORKING_DIRECTORY [==[${TEST_DIR}]==] ENVIRONMENT [==[${testEnv}]==] "
                    "LABELS [==[${TEST_PREFIX}]==])\n")
endforeach()
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}.new" "${out}")
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
