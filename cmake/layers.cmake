# Layers that the build enforces. Each target of ours names the source folders
# its code may include from (corvelle_layer); its include path is then a
# folder in the build tree that holds links to those folders only, never the
# source root, so an include from a layer it may not use does not compile:
#
#   math/            nothing of ours
#   objl/            platform/
#   gl/              objl/, math/, platform/
#   ui/              platform/ (and resources/resource_ids.h)
#   app/             all of these
#   platform/        glfw-addition/; its two entry points call app/
#   picture/         nothing of ours
#   tools/, bench/   any of these, never tests/
#
# The tests may include anything (they get the source root).
set(CORVELLE_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# What the developer tools and the benchmark may include.
set(CORVELLE_TOOL_LAYERS app gl objl math platform ui resources picture tools)

# Sets `out_var` to a folder of the build tree named `name` that holds links
# to the given source folders and nothing else.
function(corvelle_layer_view out_var name)
  set(view "${CORVELLE_LAYER_ROOT}/${name}")
  file(GLOB stale LIST_DIRECTORIES true "${view}/*")
  if(stale)
    file(REMOVE ${stale})  # links only: removing one never touches its folder
  endif()
  file(MAKE_DIRECTORY "${view}")
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      message(FATAL_ERROR "corvelle_layer_view: there is no source folder ${folder}")
    endif()
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${view}/${folder}" SYMBOLIC)
  endforeach()
  set(${out_var} "${view}" PARENT_SCOPE)
endfunction()

# corvelle_layer(TARGET USES folder...): TARGET's sources include from the
# named folders only ("gl/glfw_texture.h" needs gl among them). Its headers
# and sources must not climb out of their folder with "../" either, which
# would get around the links.
function(corvelle_layer target)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  corvelle_layer_view(view ${target} ${ARG_USES})
  target_include_directories(${target} PRIVATE "${view}")

  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  file(GLOB headers "${folder}/*.h")
  foreach(file IN LISTS sources headers)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${folder}")
    if(file MATCHES "\\.(c|cpp|h)$" AND EXISTS "${file}")
      file(STRINGS "${file}" climbs REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
      if(climbs)
        message(FATAL_ERROR "${file} includes with \"../\", around the layers: ${climbs}")
      endif()
    endif()
  endforeach()
endfunction()
