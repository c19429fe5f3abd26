# gows_ci_seconds(OUT MINUTES): MINUTES (a whole or decimal number) in
# whole seconds; CMake's math() knows no fractions.
function(gows_ci_seconds out minutes)
  string(REGEX MATCH "^([0-9]*)(\\.([0-9]*))?$" _ "${minutes}")
  set(whole "${CMAKE_MATCH_1}")
  set(fraction "${CMAKE_MATCH_3}000")
  if(whole STREQUAL "")
    set(whole 0)
  endif()
  string(SUBSTRING "${fraction}" 0 3 millis)
  math(EXPR seconds "${whole} * 60 + ${millis} * 60 / 1000")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
