# gows_check_link(VAR OPTION...): links a small C++ program with these link
# options and looks at what came out, since a toolchain may accept an option
# and ignore it (zig "links" -static for glibc and yields a dynamic program,
# and only warns about -static-libstdc++). Sets VAR to "static" (no program
# interpreter), "dynamic", or "" when it does not link, VAR_NEEDED to the
# shared libraries it needs, and VAR_NOTE to whether it carries a package
# note (owner FDO, type 0xcafe1a7e) that the flags gave it. A link that worked is cached per compiler and
# options; one that failed is tried again on the next configure, as the
# libraries it lacked may have been installed since.
function(gows_check_link var)
  string(MD5 key "notes;${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_TARGET};${CMAKE_CXX_FLAGS};${CMAKE_EXE_LINKER_FLAGS};${ARGN}")
  if(NOT "${GOWS_LINK_${key}}" STREQUAL "")
    set(${var} "${GOWS_LINK_${key}}" PARENT_SCOPE)
    set(${var}_NEEDED "${GOWS_LINK_${key}_NEEDED}" PARENT_SCOPE)
    set(${var}_NOTE "${GOWS_LINK_${key}_NOTE}" PARENT_SCOPE)
    return()
  endif()
  set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/gows-link-check")
  file(WRITE "${dir}/check.cc" "#include <string>
int main(int argc, char**) { return static_cast<int>(std::string(argc, 'x').size()); }\n")
  set(program "${dir}/check-${key}")
  try_compile(linked "${dir}/build-${key}" SOURCES "${dir}/check.cc"
              LINK_OPTIONS ${ARGN} COPY_FILE "${program}" OUTPUT_VARIABLE log)
  set(kind "")
  set(needed "")
  set(note OFF)
  if(linked)
    set(kind static)
    set(readelf "${CMAKE_READELF}")
    if(NOT readelf)
      find_program(GOWS_READELF NAMES readelf llvm-readelf)
      set(readelf "${GOWS_READELF}")
    endif()
    if(readelf)
      execute_process(COMMAND "${readelf}" -l -d -n "${program}" OUTPUT_VARIABLE elf ERROR_QUIET)
      if(elf MATCHES "INTERP")
        set(kind dynamic)
      endif()
      # readelf names the type where it knows it, and gives its number otherwise.
      if(elf MATCHES "FDO[ \t]+0x[0-9a-f]+[ \t]+(FDO_PACKAGING_METADATA|[^\n]*0xcafe1a7e)")
        set(note ON)
      endif()
      string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" lines "${elf}")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" lib "${line}")
        list(APPEND needed "${lib}")
      endforeach()
    elseif(NOT "-static" IN_LIST ARGN)
      set(kind dynamic)  # no way to look: taken at its word
    endif()
  endif()
  if(kind)
    set(GOWS_LINK_${key} "${kind}" CACHE INTERNAL "")
    set(GOWS_LINK_${key}_NEEDED "${needed}" CACHE INTERNAL "")
    set(GOWS_LINK_${key}_NOTE "${note}" CACHE INTERNAL "")
  endif()
  set(${var} "${kind}" PARENT_SCOPE)
  set(${var}_NEEDED "${needed}" PARENT_SCOPE)
  set(${var}_NOTE "${note}" PARENT_SCOPE)
endfunction()
