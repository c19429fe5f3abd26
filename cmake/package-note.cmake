# The package note that every gows carries, so that whoever finds a gows
# without its packages or its SBOM can ask it what it is (readelf -n,
# systemd-analyze inspect-elf, a crash report, an SBOM generator): an ELF
# note of owner FDO and type 0xcafe1a7e holding a JSON object with gows's
# name, version and Debian architecture, and the C library and C++ runtime
# linked into it, each with its version. A note that the caller's own flags
# give (a distribution's package notes) is the only one: gows adds none.
# It is an object of the build's own rather than the linker's
# --package-metadata, which zig's driver refuses. Sets GOWS_PACKAGE_NOTE to
# the source of that object, or to "" where the caller gives a note.
include(${CMAKE_CURRENT_LIST_DIR}/link-check.cmake)

set(GOWS_PACKAGE_NOTE "")
gows_check_link(noteLink)
if(noteLink_NOTE)
  message(STATUS "gows carries the package note that the link flags give, and none of its own")
  return()
endif()

# The versions of the C library and the C++ runtime, as the compiler's own
# headers give them, read from a program built with them, as CMake reads
# the compiler's own identity (the program is never run: cross builds too).
set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/gows-package-note")
file(WRITE "${dir}/versions.cc" [=[
#include <cstddef>
#define GOWS_TEXT(x) #x
#define GOWS_NUMBER(x) GOWS_TEXT(x)
extern const char versions[];
const char versions[] = "GOWS_VERSIONS["
#ifdef __GLIBC__
    "glibc=" GOWS_NUMBER(__GLIBC__) "." GOWS_NUMBER(__GLIBC_MINOR__) ","
#endif
#ifdef _LIBCPP_VERSION
    "libc++=" GOWS_NUMBER(_LIBCPP_VERSION) ","
#elif defined(_GLIBCXX_RELEASE)
    "libstdc++=" GOWS_NUMBER(_GLIBCXX_RELEASE) ","
#endif
    "]";
int main(int argc, char**) { return versions[argc]; }
]=])
# A name of its own: try_compile's result is a cache entry, which a plain
# variable of the same name (one of a toolchain file's) would hide.
try_compile(GOWS_NOTE_VERSIONS_BUILT "${dir}/build" SOURCES "${dir}/versions.cc" COPY_FILE "${dir}/versions")
set(found "")
if(GOWS_NOTE_VERSIONS_BUILT)
  file(STRINGS "${dir}/versions" found REGEX "GOWS_VERSIONS\\[[^]]*\\]" LIMIT_COUNT 1)
endif()
set(libc "")
set(cxxRuntime "")
if(found MATCHES "glibc=([0-9]+\\.[0-9]+),")
  set(libc "glibc ${CMAKE_MATCH_1}")
elseif(GOWS_ZIG_TARGET MATCHES "musl" AND EXISTS "${GOWS_ZIG_LIB}/libc/musl/src/internal/version.h")
  # musl names its version nowhere in its headers; zig's copy of its
  # sources does.
  file(STRINGS "${GOWS_ZIG_LIB}/libc/musl/src/internal/version.h" musl REGEX "VERSION \"[^\"]+\"")
  string(REGEX REPLACE ".*VERSION \"([^\"]+)\".*" "musl \\1" libc "${musl}")
endif()
if(found MATCHES "libc\\+\\+=([0-9]+),")
  math(EXPR major "${CMAKE_MATCH_1} / 10000")
  math(EXPR minor "${CMAKE_MATCH_1} / 100 % 100")
  math(EXPR patch "${CMAKE_MATCH_1} % 100")
  set(cxxRuntime "libc++ ${major}.${minor}.${patch}")
elseif(found MATCHES "libstdc\\+\\+=([0-9]+),")
  # GCC's runtime is the compiler's own version; with another compiler,
  # the headers give the major version alone.
  set(cxxRuntime "libstdc++ ${CMAKE_MATCH_1}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION MATCHES "^${CMAKE_MATCH_1}\\.")
    set(cxxRuntime "libstdc++ ${CMAKE_CXX_COMPILER_VERSION}")
  endif()
endif()

# Only what is linked into gows: a dynamic gows's C library is the
# system's, and so is its C++ runtime unless that is linked in.
set(json "{\"name\":\"gows\",\"version\":\"${PROJECT_VERSION}\"")
if(GOWS_DEBIAN_ARCH)
  string(APPEND json ",\"architecture\":\"${GOWS_DEBIAN_ARCH}\"")
endif()
if(GOWS_STATIC_BINARY AND libc)
  string(APPEND json ",\"libc\":\"${libc}\"")
endif()
if(cxxRuntime AND (GOWS_STATIC_BINARY OR GOWS_CXX_RUNTIME_LINKED_IN))
  string(APPEND json ",\"cxxRuntime\":\"${cxxRuntime}\"")
endif()
string(APPEND json "}")
string(REPLACE "\"" "\\\"" quoted "${json}")
set(GOWS_PACKAGE_NOTE "${CMAKE_BINARY_DIR}/package-note.cc")
file(CONFIGURE OUTPUT "${GOWS_PACKAGE_NOTE}" CONTENT [=[
// gows's package note (owner FDO, type 0xcafe1a7e): @json@
#include <cstddef>
#include <cstdint>

namespace {

constexpr char metadata[] = "@quoted@";

// An ELF note: the sizes and type in the machine's byte order, then the
// owner's name and the JSON text, each padded to four bytes.
struct PackageNote {
  std::uint32_t nameSize = 4;
  std::uint32_t descriptionSize = sizeof metadata;
  std::uint32_t type = 0xcafe1a7e;
  char name[4] = {'F', 'D', 'O', '\0'};
  char description[(sizeof metadata + 3) / 4 * 4] = {};
};

constexpr PackageNote makeNote() {
  PackageNote note;
  for (std::size_t i = 0; i < sizeof metadata; ++i) note.description[i] = metadata[i];
  return note;
}

}  // namespace

[[gnu::used, gnu::section(".note.package"), gnu::aligned(4)]] const PackageNote gowsPackageNote = makeNote();
]=] @ONLY)
message(STATUS "gows carries the package note ${json}")
