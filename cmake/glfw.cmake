# Builds GLFW 3.3.8 from the source that scripts/setup unpacked into third_party/.
# The pinned source stays untouched: it is copied into the build tree, our
# patches from glfw-addition/ are applied to the copy in the order of
# glfw-addition/series, and the copy is built.
set(CORVELLE_GLFW_SOURCE "${PROJECT_SOURCE_DIR}/third_party/glfw-3.3.8" CACHE PATH "GLFW 3.3.8 source, as scripts/setup unpacks it")
if(NOT EXISTS "${CORVELLE_GLFW_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "GLFW source not found in ${CORVELLE_GLFW_SOURCE}: run scripts/setup first")
endif()

# The patches, in the order glfw-addition/series states; a patch file there
# that the series does not name is an error, not silently left out.
set(CORVELLE_GLFW_PATCHED "${CMAKE_BINARY_DIR}/glfw-src")
set(glfw_addition "${PROJECT_SOURCE_DIR}/glfw-addition")
file(STRINGS "${glfw_addition}/series" series_lines)
set(CORVELLE_GLFW_PATCHES "")
foreach(line IN LISTS series_lines)
  string(REGEX REPLACE "#.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS "${glfw_addition}/${line}")
    message(FATAL_ERROR "glfw-addition/series names ${line}, which is not in glfw-addition/")
  endif()
  list(APPEND CORVELLE_GLFW_PATCHES "${glfw_addition}/${line}")
endforeach()
file(GLOB present CONFIGURE_DEPENDS "${glfw_addition}/*.patch")
foreach(patch_file IN LISTS present)
  if(NOT patch_file IN_LIST CORVELLE_GLFW_PATCHES)
    message(FATAL_ERROR "${patch_file} is not named in glfw-addition/series")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${glfw_addition}/series" ${CORVELLE_GLFW_PATCHES})

# Copied and patched once per change of the source, the series or a patch: a
# stamp beside the copy holds a digest of them all, and a configure that finds
# the same digest keeps the copy (and so GLFW's objects) as they are.
file(GLOB_RECURSE source_files LIST_DIRECTORIES false RELATIVE "${CORVELLE_GLFW_SOURCE}" "${CORVELLE_GLFW_SOURCE}/*")
list(SORT source_files)
set(fingerprint "")
foreach(file IN LISTS source_files)
  file(SHA256 "${CORVELLE_GLFW_SOURCE}/${file}" digest)
  string(APPEND fingerprint "source ${file} ${digest}\n")
endforeach()
foreach(patch_file IN LISTS CORVELLE_GLFW_PATCHES)
  file(SHA256 "${patch_file}" digest)
  get_filename_component(patch_name "${patch_file}" NAME)
  string(APPEND fingerprint "patch ${patch_name} ${digest}\n")
endforeach()
string(SHA256 fingerprint "${fingerprint}")
set(stamp "${CMAKE_BINARY_DIR}/glfw-src.stamp")
set(stamped "")
if(EXISTS "${stamp}")
  file(READ "${stamp}" stamped)
endif()
if(NOT stamped STREQUAL fingerprint OR NOT EXISTS "${CORVELLE_GLFW_PATCHED}/CMakeLists.txt")
  message(STATUS "Copying GLFW's source and applying glfw-addition/series")
  file(REMOVE "${stamp}")
  file(REMOVE_RECURSE "${CORVELLE_GLFW_PATCHED}")
  file(COPY "${CORVELLE_GLFW_SOURCE}/" DESTINATION "${CORVELLE_GLFW_PATCHED}")
  foreach(patch_file IN LISTS CORVELLE_GLFW_PATCHES)
    execute_process(COMMAND patch -p1 --forward --silent -i "${patch_file}"
                    WORKING_DIRECTORY "${CORVELLE_GLFW_PATCHED}"
                    RESULT_VARIABLE patch_result)
    if(NOT patch_result EQUAL 0)
      message(FATAL_ERROR "Could not apply ${patch_file} to GLFW")
    endif()
  endforeach()
  file(WRITE "${stamp}" "${fingerprint}")
endif()

set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
add_subdirectory("${CORVELLE_GLFW_PATCHED}" "${CMAKE_BINARY_DIR}/glfw-build" EXCLUDE_FROM_ALL)
# GLFW's internal header, for the operations we add inside the library.
set(CORVELLE_GLFW_INTERNAL_INCLUDE "${CORVELLE_GLFW_PATCHED}/src")
