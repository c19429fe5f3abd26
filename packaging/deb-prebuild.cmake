# Run by CPack on the staged tree of the Debian package, before it is packed:
# puts in what Debian wants of a package and a plain install does not.
# Everything made here is byte-for-byte the same from build to build.

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(src "${CPACK_GOWS_SOURCE_DIR}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")

# Runs the command given as the arguments; the package is not made if it fails.
function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "failed: ${ARGN}")
  endif()
endfunction()

# Compressed as Debian wants: best compression, no name and no time stamp.
function(gzip_in_place file)
  run_or_fail(gzip -9nf "${file}")
endfunction()

# Stripped as Debian strips, the compiler's notes and comments included.
run_or_fail("${CPACK_GOWS_STRIP}" --remove-section=.comment --remove-section=.note "${root}/bin/gows")

# Debian's zsh searches vendor-completions for packaged completions, not
# site-functions, which is left to local installs.
file(MAKE_DIRECTORY "${root}/share/zsh/vendor-completions")
file(RENAME "${root}/share/zsh/site-functions/_gows" "${root}/share/zsh/vendor-completions/_gows")
file(REMOVE_RECURSE "${root}/share/zsh/site-functions")

gzip_in_place("${root}/share/man/man1/gows.1")

file(MAKE_DIRECTORY "${doc}" "${root}/share/lintian/overrides")
configure_file("${src}/packaging/copyright" "${doc}/copyright" COPYONLY)
configure_file("${src}/packaging/lintian-overrides" "${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME}"
               COPYONLY)

# The release notes in Debian's changelog form. Each "## VERSION (YYYY-MM-DD)"
# section becomes an entry, its "- " items the entry's "* " items.
file(STRINGS "${src}/CHANGELOG.md" lines)
set(days Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(out "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    set(version "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_2}")
    set(dd "${CMAKE_MATCH_4}")
    string(APPEND out "${trailer}${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium\n\n")
    math(EXPR y "${year}")
    math(EXPR m "1${CMAKE_MATCH_3} - 100")
    math(EXPR d "1${dd} - 100")
    math(EXPR monthIndex "${m} - 1")
    list(GET months ${monthIndex} month)
    # Zeller's congruence, January and February counted as months 13 and 14
    # of the year before; 0 is Saturday.
    if(m LESS 3)
      math(EXPR m "${m} + 12")
      math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${d} + 13 * (${m} + 1) / 5 + ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400) % 7")
    list(GET days ${weekday} day)
    set(trailer "\n -- ${CPACK_PACKAGE_CONTACT}  ${day}, ${dd} ${month} ${year} 00:00:00 +0000\n\n")
  elseif(trailer AND line MATCHES "^- (.*)")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(trailer AND line MATCHES "^  (.*)")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT trailer)
  message(FATAL_ERROR "CHANGELOG.md holds no \"## VERSION (YYYY-MM-DD)\" section")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
file(WRITE "${doc}/changelog" "${out}${trailer}")
gzip_in_place("${doc}/changelog")
