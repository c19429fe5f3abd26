# The hardening that Debian, Fedora and Ubuntu build their packages with,
# used by default in every build type where the compiler takes it: the
# stack protector, _FORTIFY_SOURCE (where the code is optimised), stack
# clash protection, control-flow protection on x86, and a read-only GOT
# bound at start-up. A flag that the caller's own flags already set (a
# distribution's CXXFLAGS, CPPFLAGS and LDFLAGS, or the compiler's
# defaults for _FORTIFY_SOURCE) is left to them, and not set a second time.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# CMake takes CXXFLAGS and LDFLAGS from the environment on the first
# configure, but not CPPFLAGS: that is read here, in the same way.
set(GOWS_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING "Preprocessor flags (CPPFLAGS at the first configure)")
separate_arguments(cppFlags UNIX_COMMAND "${GOWS_CPPFLAGS}")
add_compile_options(${cppFlags})

string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
set(callerFlags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${buildType}} ${GOWS_CPPFLAGS}")
set(callerLinkFlags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${buildType}}")

# gows_harden(FLAG CALLER_PATTERN): FLAG, unless the caller's flags match
# CALLER_PATTERN or the compiler refuses it.
function(gows_harden flag pattern)
  if(callerFlags MATCHES "${pattern}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "GOWS_CXX_TAKES${flag}" var)
  check_cxx_compiler_flag("${flag}" ${var})
  if(${var})
    add_compile_options("${flag}")
  endif()
endfunction()

gows_harden(-fstack-protector-strong "-f(no-)?stack-protector")
gows_harden(-fstack-clash-protection "-f(no-)?stack-clash-protection")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86|x86)$")
  gows_harden(-fcf-protection "-f(no-)?cf-protection")
endif()

# _FORTIFY_SOURCE works only on optimised code, and the sanitizers do the
# same checks their own way.
if(NOT GOWS_SANITIZE AND NOT GOWS_FUZZ AND NOT callerFlags MATCHES "_FORTIFY_SOURCE"
   AND (buildType MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$" OR callerFlags MATCHES "(^| )-O[1-3sz]?( |$)"))
  set(CMAKE_REQUIRED_FLAGS "${callerFlags}")
  check_cxx_source_compiles("#ifdef _FORTIFY_SOURCE
#error the compiler sets it by itself
#endif
int main() {}" GOWS_FORTIFY_UNSET)
  unset(CMAKE_REQUIRED_FLAGS)
  if(GOWS_FORTIFY_UNSET)
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
endif()

# gows_harden_link(OPTION CALLER_PATTERN): -Wl,-z,OPTION, unless the
# caller's link flags say "-z" followed by CALLER_PATTERN, however it is
# spelt (-Wl,-z,lazy, -Wl,-zlazy, -Wl,-z -Wl,lazy), or the linker refuses
# it: a later -z would undo the caller's choice.
function(gows_harden_link option pattern)
  if(callerLinkFlags MATCHES "-z[, ]*(-Wl,)?${pattern}([, ]|$)")
    return()
  endif()
  check_linker_flag(CXX "-Wl,-z,${option}" GOWS_LINKER_TAKES_Z_${option})
  if(GOWS_LINKER_TAKES_Z_${option})
    add_link_options("-Wl,-z,${option}")
  endif()
endfunction()

gows_harden_link(relro "(no)?relro")
gows_harden_link(now "(now|lazy)")
