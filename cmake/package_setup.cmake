# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE), so that a
# package made from the same commit is the same, bit for bit, whenever and
# wherever it is made.
#
# The packages' time is the last commit's (git's committer time), or the
# changelog's newest entry when the sources are not a git clone; a
# SOURCE_DATE_EPOCH the caller set is kept. strip (which stamps Corvelle.scr
# again), CPack's archives and strip-nondeterminism all follow
# SOURCE_DATE_EPOCH.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  # safe.directory: a clone made by another user still gives its time.
  execute_process(
    COMMAND git -c "safe.directory=*" log -1 --format=%ct
    WORKING_DIRECTORY "${CPACK_CORVELLE_SOURCE_DIR}"
    RESULT_VARIABLE git_result OUTPUT_VARIABLE epoch ERROR_QUIET
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT git_result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    execute_process(
      COMMAND dpkg-parsechangelog -l "${CPACK_CORVELLE_SOURCE_DIR}/packaging/changelog" -S Timestamp
      RESULT_VARIABLE changelog_result OUTPUT_VARIABLE epoch ERROR_VARIABLE changelog_error
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT changelog_result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "No time for the package: not a git clone, and the changelog gives none (${changelog_error})")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# Zip times are written as local time: the same in every time zone only in UTC.
set(ENV{TZ} "UTC")
