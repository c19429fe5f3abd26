# gows_arches(VAR COLUMN...): a list in VAR with an item for each row of
# architectures.md's table, its named columns joined by ":"
# (gows_arches(rpms arch rpm) gives amd64:x86_64;i386:i686;...), as
# tools/arches reads the table for the scripts: one reader for both, which
# fails, naming it, on a column the table lacks, a row of another width or
# a table of no rows.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/architectures.md")
function(gows_arches var)
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/tools/arches" ${ARGN}
                  OUTPUT_VARIABLE rows ERROR_VARIABLE why RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    # Its words on a line of their own, which CMake's errors would wrap.
    string(STRIP "${why}" why)
    message(NOTICE "${why}")
    message(FATAL_ERROR "tools/arches ${ARGN} failed (status ${status})")
  endif()
  string(REPLACE "\t" ":" rows "${rows}")
  string(REPLACE "\n" ";" rows "${rows}")
  set(${var} "${rows}" PARENT_SCOPE)
endfunction()
