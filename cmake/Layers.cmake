# One static library per layer. A layer names the source folders it owns and
# the layers directly below it; it may include only headers from its own
# folders and from the layers it depends on, directly or through them.
#
# Two checks keep the layering true as the code grows:
# - at build time every source of a layer is scanned for includes from a
#   folder the layer may not see (a clear message names the line);
# - a link check program pulls in every object of the layer, with only the
#   layers below it, so a call into a higher layer is an undefined reference.
# The build-time scan also refuses the names a layer lists as HIDDEN: state
# of a lower layer that it must reach only through that layer's functions.

# Folders that are layers of their own, longest first so that ui/toolkit/qt
# is not taken for ui/toolkit or ui, nor listing/fetch for listing.
set(VORLIX_LAYER_FOLDERS
  ui/toolkit/headless ui/toolkit/qt ui/toolkit
  listing/fetch
  platform settings ftp listing transfer aminet core arexx ui app tools)

# vorlix_layer(<target> FOLDERS <folder>... [DEPENDS <layer target>...]
#              [LIBS <other link items>...] [HIDDEN <identifier>...]
#              SOURCES <file>...)
function(vorlix_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPENDS;LIBS;HIDDEN;SOURCES" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  target_link_libraries(${target} PUBLIC ${L_DEPENDS} ${L_LIBS})
  vorlix_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY VORLIX_LAYERS ${target})
  set_property(GLOBAL PROPERTY VORLIX_LAYER_${target}_FOLDERS ${L_FOLDERS})
  set_property(GLOBAL PROPERTY VORLIX_LAYER_${target}_DEPENDS ${L_DEPENDS})
  set_property(GLOBAL PROPERTY VORLIX_LAYER_${target}_HIDDEN ${L_HIDDEN})
endfunction()

# Every folder `target` may include from: its own and those of every layer
# below it.
function(vorlix_layer_visible_folders target out)
  set(result "")
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending layer)
    if(layer IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${layer})
    get_property(folders GLOBAL PROPERTY VORLIX_LAYER_${layer}_FOLDERS)
    get_property(deps GLOBAL PROPERTY VORLIX_LAYER_${layer}_DEPENDS)
    list(APPEND result ${folders})
    list(APPEND pending ${deps})
  endwhile()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level list, when every layer is known.
function(vorlix_check_layers)
  get_property(layers GLOBAL PROPERTY VORLIX_LAYERS)
  foreach(layer IN LISTS layers)
    vorlix_layer_visible_folders(${layer} visible)
    # The toolkit interface is part of the UI: the layers below ui/ reach
    # the windows through hooks, never through the toolkit.
    get_property(ownFolders GLOBAL PROPERTY VORLIX_LAYER_${layer}_FOLDERS)
    list(FILTER ownFolders INCLUDE REGEX "^ui(/|$)")
    if("ui/toolkit" IN_LIST visible AND NOT ownFolders AND NOT "ui" IN_LIST visible)
      message(FATAL_ERROR "${layer} depends on vorlix_toolkit, but only ui/ and the layers above it may "
                          "(see docs/architecture.md).")
    endif()
    get_target_property(sources ${layer} SOURCES)
    get_target_property(sourceDir ${layer} SOURCE_DIR)
    set(files "")
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${sourceDir}/${src})
      endif()
      list(APPEND files ${src})
      # Its header, and the folder's header-only files.
      get_filename_component(dir ${src} DIRECTORY)
      get_filename_component(base ${src} NAME_WE)
      if(EXISTS ${dir}/${base}.h)
        list(APPEND files ${dir}/${base}.h)
      endif()
      file(GLOB headers ${dir}/*.h)
      foreach(header IN LISTS headers)
        get_filename_component(hbase ${header} NAME_WE)
        if(NOT EXISTS ${dir}/${hbase}.cpp)
          list(APPEND files ${header})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES files)
    set(stamp ${CMAKE_BINARY_DIR}/layer-checks/${layer}.ok)
    string(REPLACE ";" "," visibleArg "${visible}")
    string(REPLACE ";" "," foldersArg "${VORLIX_LAYER_FOLDERS}")
    string(REPLACE ";" "," filesArg "${files}")
    get_property(hidden GLOBAL PROPERTY VORLIX_LAYER_${layer}_HIDDEN)
    string(REPLACE ";" "," hiddenArg "${hidden}")
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} -DVISIBLE=${visibleArg}
              -DLAYER_FOLDERS=${foldersArg} -DFILES=${filesArg} -DHIDDEN=${hiddenArg} -DTOP=${CMAKE_SOURCE_DIR}
              -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
      COMMENT "Checking the includes of ${layer}"
      VERBATIM)
    add_custom_target(${layer}_includes DEPENDS ${stamp})
    add_dependencies(${layer} ${layer}_includes)

    # The link check: all of this layer's objects, only the layers below.
    set(main ${CMAKE_BINARY_DIR}/layer-checks/link_main.cpp)
    if(NOT EXISTS ${main})
      file(WRITE ${main} "int main() { return 0; }\n")
    endif()
    add_executable(${layer}_link_check ${main})
    target_link_libraries(${layer}_link_check PRIVATE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()
