# gows_ci_stage(): one of CI's stages as a test of the CTest project that
# includes this file, and a row of its table, stages.tsv in the build
# directory (name, needs, CPUs, minutes, alone, what it checks; "-" for
# none), which .ci/run-stages reads back. A table that is not sound stops
# the configure step, before any stage runs.
#
#   gows_ci_stage(NAME [NEEDS STAGE...] CPUS N MINUTES M [ALONE THING...]
#                 CHECKS "what it checks")
#
# The stage's command is `RUNNER --stage NAME`, under `timeout -k 30 Mm` and
# `flock LOCKS/THING` for each THING it runs alone with. What it needs are
# fixtures, which the stages it needs set up: a failed one's dependents are
# not run, and `ctest -R` brings in what a stage needs. Of N CPUs, a stage
# counts for N - 1 at most (one, where N is 1): its serial parts (a
# configure step, lintian, a package's install) leave the CPU they idle to
# a stage beside it. A stage of 0 CPUs mostly waits (its tests hang on
# purpose): it counts for one, and the run is given one more slot for each
# (ctest-parallel in the build directory), so it takes no CPU from the
# others. Of the stages that are ready, CTest starts those that others need
# first (the deepest chain's first), then the costliest: the one first in
# the table.
#
# Set before the first call: GOWS_CI_CPUS, the CPUs of the run;
# GOWS_CI_LOCKS, the directory of the lock files; GOWS_CI_RUNNER; and
# GOWS_CI_THINGS, the things that a stage may run ALONE with, so that a
# name misspelt is not a lock of its own that no other stage takes.

set(gows_ci_table ${CMAKE_BINARY_DIR}/stages.tsv)
file(WRITE ${gows_ci_table} "")
set_property(GLOBAL PROPERTY gows_ci_stages "")
set_property(GLOBAL PROPERTY gows_ci_waiting 0)

foreach(setting GOWS_CI_CPUS GOWS_CI_LOCKS GOWS_CI_RUNNER)
  if(NOT DEFINED ${setting} OR "${${setting}}" STREQUAL "")
    message(FATAL_ERROR "the CI project needs ${setting}")
  endif()
endforeach()
if(NOT GOWS_CI_CPUS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "GOWS_CI_CPUS is '${GOWS_CI_CPUS}', not a whole number above 0")
endif()
if(GOWS_CI_CPUS GREATER 1)
  math(EXPR gows_ci_most "${GOWS_CI_CPUS} - 1")
else()
  set(gows_ci_most 1)
endif()
# gows_ci_unsound(MESSAGE): stops the configure step, MESSAGE on a line of
# its own (CMake's errors are wrapped).
function(gows_ci_unsound message)
  message(NOTICE "${message}")
  message(FATAL_ERROR "the table of stages is not sound")
endfunction()

find_program(GOWS_CI_TIMEOUT timeout REQUIRED)
find_program(GOWS_CI_FLOCK flock REQUIRED)

function(gows_ci_stage name)
  cmake_parse_arguments(PARSE_ARGV 1 stage "" "CPUS;MINUTES;CHECKS" "NEEDS;ALONE")
  get_property(stages GLOBAL PROPERTY gows_ci_stages)
  # What CTest would otherwise take without a word: a later test of one
  # name replacing the earlier, PROCESSORS of "two" dropped, a TIMEOUT of
  # "-" that is none, a fixture that no test sets up.
  if(NOT name MATCHES "^[a-z0-9][a-z0-9.-]*$")
    gows_ci_unsound("'${name}' is no stage's name: lower-case letters, digits, '.' and '-'")
  endif()
  if(stage_UNPARSED_ARGUMENTS)
    gows_ci_unsound("the stage ${name}: '${stage_UNPARSED_ARGUMENTS}' is not one of NEEDS, CPUS, MINUTES, ALONE, CHECKS")
  endif()
  if(name IN_LIST stages)
    gows_ci_unsound("the stage ${name} is named twice")
  endif()
  if(NOT stage_CPUS MATCHES "^[0-9]+$")
    gows_ci_unsound("${name}'s CPUs are '${stage_CPUS}', not a whole number")
  endif()
  if(NOT stage_MINUTES MATCHES "^[1-9][0-9]*$")
    gows_ci_unsound("${name}'s budget is '${stage_MINUTES}', not a whole number of minutes above 0")
  endif()
  math(EXPR budget "${stage_MINUTES} * 60")
  foreach(thing IN LISTS stage_ALONE)
    if(NOT thing IN_LIST GOWS_CI_THINGS)
      string(REPLACE ";" " " things "${GOWS_CI_THINGS}")
      gows_ci_unsound("${name} runs alone with '${thing}', which is not one of the things named for it (GOWS_CI_THINGS: ${things})")
    endif()
  endforeach()
  foreach(need IN LISTS stage_NEEDS)
    if(NOT need IN_LIST stages)
      gows_ci_unsound("${name} needs ${need}, which is not a stage before it")
    endif()
  endforeach()
  if(stage_CHECKS STREQUAL "")
    gows_ci_unsound("the stage ${name} says nothing of what it checks")
  endif()

  set(jobs ${stage_CPUS})
  if(jobs GREATER gows_ci_most)
    set(jobs ${gows_ci_most})
  elseif(jobs EQUAL 0)
    set(jobs 1)
    get_property(waiting GLOBAL PROPERTY gows_ci_waiting)
    math(EXPR waiting "${waiting} + 1")
    set_property(GLOBAL PROPERTY gows_ci_waiting ${waiting})
  endif()
  list(LENGTH stages index)

  set(command ${GOWS_CI_TIMEOUT} -k 30 ${stage_MINUTES}m)
  foreach(thing IN LISTS stage_ALONE)
    list(APPEND command ${GOWS_CI_FLOCK} ${GOWS_CI_LOCKS}/${thing})
  endforeach()
  list(APPEND command ${GOWS_CI_RUNNER} --stage ${name})
  # CTest's own timeout ends the whole tree at once, with no signal a stage
  # can catch: it is only a backstop, past timeout's grace.
  math(EXPR backstop "${budget} + 60")
  # CTest starts the costliest ready test first.
  math(EXPR cost "10000 - ${index}")
  set(environment GOWS_JOBS=${jobs} CMAKE_BUILD_PARALLEL_LEVEL=${jobs} CTEST_PARALLEL_LEVEL=${jobs})
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES
    PROCESSORS ${jobs}
    TIMEOUT ${backstop}
    COST ${cost}
    FIXTURES_SETUP ${name}
    ENVIRONMENT "${environment}")
  if(stage_NEEDS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${stage_NEEDS}")
  endif()
  if(stage_ALONE)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${stage_ALONE}")
  endif()

  list(APPEND stages ${name})
  set_property(GLOBAL PROPERTY gows_ci_stages "${stages}")
  foreach(column needs alone)
    string(TOUPPER ${column} key)
    string(REPLACE ";" "," ${column} "${stage_${key}}")
    if(${column} STREQUAL "")
      set(${column} -)
    endif()
  endforeach()
  file(APPEND ${gows_ci_table} "${name}\t${needs}\t${stage_CPUS}\t${stage_MINUTES}\t${alone}\t${stage_CHECKS}\n")
  get_property(waiting GLOBAL PROPERTY gows_ci_waiting)
  math(EXPR parallel "${GOWS_CI_CPUS} + ${waiting}")
  file(WRITE ${CMAKE_BINARY_DIR}/ctest-parallel "${parallel}\n")
endfunction()
