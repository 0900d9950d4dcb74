# One static library per source folder, from every source file in it, so that
# adding a file never means editing a list. A folder without sources is skipped
# and dependants simply do not link to it. A folder may be a sub-path
# ("compare/ui" -> velmorak_compare_ui); SEPARATE_UI leaves the folder's ui/
# subfolder out, for a ui/ that is a library of its own.
set(VELMORAK_LIBRARIES "" CACHE INTERNAL "")

function(velmorak_library folder)
  cmake_parse_arguments(ARG "SEPARATE_UI" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h"
       "${PROJECT_SOURCE_DIR}/${folder}/*.qrc")
  if(ARG_SEPARATE_UI)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/ui/")
  endif()
  string(REPLACE "/" "_" name "velmorak_${folder}")
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^velmorak_")
      if(TARGET ${dep})
        list(APPEND deps ${dep})
      else()
        # skipped (empty) folder: inherit what it would have brought
        get_property(inherited GLOBAL PROPERTY ${dep}_DEPS)
        list(APPEND deps ${inherited})
      endif()
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY ${name}_DEPS ${deps})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${deps})
  set(VELMORAK_LIBRARIES ${VELMORAK_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# The libraries that exist, for executables that want everything.
function(velmorak_all_libraries out)
  set(${out} ${VELMORAK_LIBRARIES} PARENT_SCOPE)
endfunction()
