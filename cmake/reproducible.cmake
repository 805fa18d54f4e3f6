# The same commit builds the same programs and packages, bit for bit, whatever
# the folder, user, umask, time zone, locale, time of day or directory order
# of the build.
#
# Paths: the objects name the source tree as "." (debug information,
# __FILE__), so a clone at another path compiles to the same bytes. A build
# folder outside the source tree is named "build".
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
file(RELATIVE_PATH binary_from_source "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
if(binary_from_source MATCHES "^\\.\\./" OR IS_ABSOLUTE "${binary_from_source}")
  add_compile_options("-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# Time: the PE header of Corvelle.scr carries no link time (its checksum is
# then the same too). The package step takes its time from the last commit:
# cmake/package_setup.cmake, which cpack reads before it packages, sets
# SOURCE_DATE_EPOCH, which strip (it stamps the .scr again), CPack's archives
# and strip-nondeterminism follow.
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
