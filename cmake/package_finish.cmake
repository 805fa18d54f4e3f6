# Run by cpack after it made the packages (CPACK_POST_BUILD_SCRIPTS):
# - the zip: strip-nondeterminism sorts its entries, writes their times as
#   SOURCE_DATE_EPOCH in UTC and drops the builder's user and group ids;
# - the .deb: its Installed-Size is set to what its files take, counted as
#   dpkg-gencontrol counts it (CPack counts the link's target twice and adds
#   the folders' size on the build machine's disk), and its members' modes
#   to dpkg-deb's, not the umask's.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    set(command strip-nondeterminism --type zip --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${package}")
  elseif(package MATCHES "\\.deb$")
    set(command "${CPACK_CORVELLE_PYTHON}" "${CPACK_CORVELLE_SOURCE_DIR}/packaging/finish_deb.py" "${package}")
  else()
    continue()
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not finish ${package}: ${command} failed (${result})")
  endif()
endforeach()
