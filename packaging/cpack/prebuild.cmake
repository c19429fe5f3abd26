# Run by CPack on the staged tree of a package, before it is packed: puts in
# what a distribution wants of a package and a plain install does not. An
# archive (TGZ and the like) is left as cmake --install makes it.
# Everything made here is byte-for-byte the same from build to build.

if(NOT CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(src "${CPACK_GOWS_SOURCE_DIR}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
include("${src}/packaging/cpack/changelog.cmake")

# Runs the command given as the arguments; the package is not made if it fails.
function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

# Compressed as both want: best compression, no name and no time stamp.
function(gzip_in_place file)
  run_or_fail(gzip -9nf "${file}")
endfunction()

# Stripped as the distributions strip, the compiler's notes and comments included.
run_or_fail("${CPACK_GOWS_STRIP}" --remove-section=.comment --remove-section=.note "${root}/bin/gows")
gzip_in_place("${root}/share/man/man1/gows.1")

if(CPACK_GENERATOR STREQUAL "RPM")
  # Fedora's place for licence texts; its zsh reads site-functions, where
  # the plain install already put the completion.
  file(MAKE_DIRECTORY "${root}/share/licenses/${CPACK_PACKAGE_NAME}")
  configure_file("${src}/LICENSE" "${root}/share/licenses/${CPACK_PACKAGE_NAME}/LICENSE" COPYONLY)
  # rpmbuild keeps each file's own time where it is older than
  # SOURCE_DATE_EPOCH, and a checkout's times are those of the checkout:
  # every file gets that time, so that two checkouts give the same RPM.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    run_or_fail(find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +)
  endif()
  return()
endif()

# Debian's zsh searches vendor-completions for packaged completions, not
# site-functions, which is left to local installs.
if(EXISTS "${root}/share/zsh/site-functions/_gows")
  file(MAKE_DIRECTORY "${root}/share/zsh/vendor-completions")
  file(RENAME "${root}/share/zsh/site-functions/_gows" "${root}/share/zsh/vendor-completions/_gows")
  file(REMOVE_RECURSE "${root}/share/zsh/site-functions")
endif()

file(MAKE_DIRECTORY "${doc}")
configure_file("${src}/packaging/cpack/deb-copyright" "${doc}/copyright" COPYONLY)
if(CPACK_GOWS_STATIC_BINARY)
  # The override says why the static link is deliberate; a dynamic gows has
  # nothing to override.
  file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
  configure_file("${src}/packaging/cpack/deb-lintian-overrides" "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}"
                 COPYONLY)
endif()
gows_changelog(DEB "${src}/CHANGELOG.md" "${CPACK_PACKAGE_NAME}" "${CPACK_PACKAGE_CONTACT}" "${doc}/changelog")
gzip_in_place("${doc}/changelog")
