# corvelle_embed_resources(TARGET SCRIPT): gives an executable the resources
# that a resource script lists. Windows: windres compiles the script into the
# executable. Linux: tools/embed_resources.py turns the same script into the
# resource table (platform/resource_table_linux.h) at build time.
function(corvelle_embed_resources target script)
  get_filename_component(script "${script}" ABSOLUTE)
  if(WIN32)
    target_sources(${target} PRIVATE "${script}")
    # windres writes no dependency file, so name the files the script embeds:
    # a changed shader text or picture then rebuilds the executable.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}")
    get_filename_component(base "${script}" DIRECTORY)
    file(STRINGS "${script}" statements REGEX "^[ \t]*[A-Za-z0-9_]+[ \t]+[A-Za-z0-9_]+[ \t]+\"[^\"]+\"")
    foreach(statement IN LISTS statements)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" embedded "${statement}")
      get_filename_component(embedded "${embedded}" ABSOLUTE BASE_DIR "${base}")
      set_property(SOURCE "${script}" APPEND PROPERTY OBJECT_DEPENDS "${embedded}")
    endforeach()
    # A script may #include files of resources/ (the resource ids,
    # version_info.rc) and the version header CMake writes; name those too.
    set(include_dirs "${base}" "${PROJECT_SOURCE_DIR}/resources" "${CORVELLE_GENERATED_INCLUDE_DIR}")
    set_property(SOURCE "${script}" APPEND PROPERTY INCLUDE_DIRECTORIES ${include_dirs})
    set_property(SOURCE "${script}" APPEND PROPERTY OBJECT_DEPENDS "${CORVELLE_GENERATED_INCLUDE_DIR}/corvelle_version.h")
    file(STRINGS "${script}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(statement IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${statement}")
      foreach(dir IN LISTS include_dirs)
        if(EXISTS "${dir}/${included}")
          set_property(SOURCE "${script}" APPEND PROPERTY OBJECT_DEPENDS "${dir}/${included}")
          break()
        endif()
      endforeach()
    endforeach()
  else()
    set(table "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    add_custom_command(
      OUTPUT "${table}"
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/embed_resources.py"
              "${script}" "${table}" "${table}.d"
      DEPENDS "${script}" "${PROJECT_SOURCE_DIR}/tools/embed_resources.py"
      DEPFILE "${table}.d"
      COMMENT "Embedding the resources of ${script}"
      VERBATIM)
    target_sources(${target} PRIVATE "${table}")
    # The table includes platform/resource_table_linux.h and nothing else of ours.
    corvelle_layer_view(view resource-table platform)
    target_include_directories(${target} PRIVATE "${view}")
  endif()
endfunction()
