# How gows is linked: statically where it can (start-up cost is paid by
# every command run through gows, and a static program needs no dynamic
# loader and no shared libraries to look up); otherwise dynamically, the C++
# runtime linked in where its static library is installed. Whatever the
# caller's own link flags make of it (LDFLAGS=-static, say) is what counts.
# Sets GOWS_STATIC_BINARY (whether gows comes out static), GOWS_PROBE_STATIC
# (whether the tests' probe can link statically), GOWS_CXX_RUNTIME_LINKED_IN
# (whether a dynamic gows has the C++ runtime linked in) and
# GOWS_LINK_OPTIONS.
option(GOWS_STATIC_CXX_RUNTIME
       "Where gows is linked dynamically, link the C++ runtime into it where its static libraries are installed" ON)
include(${CMAKE_CURRENT_LIST_DIR}/link-check.cmake)
set(GOWS_STATIC_BINARY OFF)
set(GOWS_PROBE_STATIC OFF)
set(GOWS_CXX_RUNTIME_LINKED_IN OFF)
set(GOWS_LINK_OPTIONS "")
if(GOWS_SANITIZE OR GOWS_FUZZ)
  return()
endif()

# With the caller's flags alone: the toolchain or the flags may link
# statically by themselves.
gows_check_link(plainLink)
gows_check_link(staticLink -static)
# The tests' probe links statically wherever it can, whatever gows does:
# under a memory limit, a dynamic probe's loader can fail where gows did not.
if(staticLink STREQUAL "static")
  set(GOWS_PROBE_STATIC ON)
endif()
set(howToStatic "install the static C and C++ libraries for that: glibc-static and libstdc++-static on Fedora and RHEL")
if(plainLink STREQUAL "static")
  set(GOWS_STATIC_BINARY ON)
  if(GOWS_STATIC OR GOWS_STATIC STREQUAL "")
    message(STATUS "gows is linked statically")
  else()
    message(STATUS "gows is linked statically, as the link flags ask (CMAKE_EXE_LINKER_FLAGS or LDFLAGS), "
                   "although GOWS_STATIC is OFF")
  endif()
  return()
endif()
if(GOWS_STATIC OR GOWS_STATIC STREQUAL "")
  if(staticLink STREQUAL "static")
    set(GOWS_STATIC_BINARY ON)
    set(GOWS_LINK_OPTIONS -static)
    message(STATUS "gows is linked statically")
    return()
  elseif(GOWS_STATIC)
    message(FATAL_ERROR "GOWS_STATIC is ON, but a static C++ program does not link here: ${howToStatic}")
  endif()
  message(STATUS "No static link here, so gows is linked dynamically: ${howToStatic}")
endif()

# The C++ runtime costs most of a dynamic gows's start-up (the figures are
# in the README), and the C library alone is what a distribution must be
# able to update.
set(cxxRuntime "libstdc\\+\\+|libc\\+\\+|libgcc_s")
gows_check_link(runtimeLink -static-libstdc++ -static-libgcc)
if(NOT plainLink_NEEDED MATCHES "${cxxRuntime}")
  set(GOWS_CXX_RUNTIME_LINKED_IN ON)
  message(STATUS "gows is linked dynamically against the C library, with the C++ runtime that the toolchain links in")
elseif(NOT GOWS_STATIC_CXX_RUNTIME)
  message(STATUS "gows is linked dynamically, its C++ runtime too, as GOWS_STATIC_CXX_RUNTIME is OFF")
elseif(runtimeLink STREQUAL "dynamic" AND NOT runtimeLink_NEEDED MATCHES "${cxxRuntime}")
  set(GOWS_LINK_OPTIONS -static-libstdc++ -static-libgcc)
  set(GOWS_CXX_RUNTIME_LINKED_IN ON)
  message(STATUS "gows is linked dynamically against the C library, with the C++ runtime linked in "
                 "(-DGOWS_STATIC_CXX_RUNTIME=OFF links that dynamically too)")
else()
  message(STATUS "gows is linked dynamically, its C++ runtime too: the runtime's static libraries "
                 "are not installed (libstdc++-static on Fedora and RHEL)")
endif()
