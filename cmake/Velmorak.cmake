# One library per source folder, from every source file in it, so that adding a
# file never means editing a list. A ui/ subfolder (an engine's dialogs) is a
# library of its own, declared after framework, and is left out of its parent's.
#
# A library sees only the headers of the libraries it links: each gets an
# include tree in the build folder (build/.../layers/<library>/<folder>/...,
# links to its own headers), published to what links it. An include of a
# header the library does not link therefore fails to compile, and the Qt
# modules it does not link have no include folder either.
#
# A folder without sources but with headers is a header-only library; an empty
# folder is skipped, and dependants inherit what it would have brought.
set(VELMORAK_LIBRARIES "" CACHE INTERNAL "")

function(velmorak_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" stem "${folder}")
  set(name velmorak_${stem})
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^velmorak_")
      get_property(declared GLOBAL PROPERTY ${dep}_DECLARED)
      if(NOT declared)
        # arrows point only downwards: a dependency stands earlier in the list
        message(FATAL_ERROR "${name} links ${dep}, which is not declared before it")
      endif()
      if(TARGET ${dep})
        list(APPEND deps ${dep})
      else()
        get_property(inherited GLOBAL PROPERTY ${dep}_DEPS)
        list(APPEND deps ${inherited})
      endif()
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set_property(GLOBAL PROPERTY ${name}_DECLARED TRUE)
  set_property(GLOBAL PROPERTY ${name}_DEPS ${deps})

  set(base "${PROJECT_SOURCE_DIR}/${folder}")
  file(GLOB_RECURSE rels CONFIGURE_DEPENDS RELATIVE "${base}" "${base}/*.cpp" "${base}/*.h" "${base}/*.qrc")
  list(FILTER rels EXCLUDE REGEX "^(.*/)?ui/")
  list(TRANSFORM rels PREPEND "${base}/" OUTPUT_VARIABLE files)
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources AND NOT headers)
    return()
  endif()

  set(tree "${CMAKE_BINARY_DIR}/layers/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${header}")
    get_filename_component(dir "${tree}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "${header}" "${tree}/${rel}" SYMBOLIC)
  endforeach()

  if(sources)
    # The headers too, so that AUTOMOC knows every one of them, also one a
    # merge or a pull brings into an existing build folder.
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${tree}")
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${tree}")
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
  set(VELMORAK_LIBRARIES ${VELMORAK_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# The libraries that exist, for executables that want everything.
function(velmorak_all_libraries out)
  set(${out} ${VELMORAK_LIBRARIES} PARENT_SCOPE)
endfunction()
