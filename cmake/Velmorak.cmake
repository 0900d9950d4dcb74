# One library per source folder, from every source file in it, so that adding a
# file never means editing a list. A ui/ subfolder (an engine's dialogs) is a
# library of its own, declared after framework, and is left out of its parent's.
#
# A library sees only the headers of the libraries it links: each gets an
# include tree in the build folder (build/.../layers/<library>/<folder>/...,
# links to its own headers), published to what links it. An include of a
# header the library does not link therefore fails to compile, and the Qt
# modules it does not link have no include folder either (below).
#
# Three more walls stand behind the include folders, since a quoted include
# that climbs out of its folder ("../framework/...") or an absolute path
# reaches any header whatever the include folders say:
#  - each library below framework (platform, res, model and the engines) links
#    alone into a small program (<library>_alone) with its whole archive and
#    only its declared links, so a call into a library it does not link, even
#    one declared by hand, fails to link (not the window libraries:
#    linked whole, each makes a program of a hundred megabytes or more under
#    the sanitizers);
#  - the build writes layers/layers.txt, the libraries and what each may read,
#    and scripts/check-built-layers compares it with the headers the compiler
#    really read (ninja's dependency records);
#  - velmorak_refuse_needed() fails the build of a program whose dynamic
#    section names a library it must not load.
#
# A folder without sources but with headers is a header-only library; an empty
# folder is skipped, and dependants inherit what it would have brought.
set(VELMORAK_LIBRARIES "" CACHE INTERNAL "")
set(VELMORAK_LAYERS_DIR "${CMAKE_BINARY_DIR}/layers")
set(VELMORAK_LAYERS_FILE "${VELMORAK_LAYERS_DIR}/layers.txt")
set_property(GLOBAL PROPERTY VELMORAK_LIBRARY_COUNT 0)

# Qt's imported targets all publish the parent of the module folders (.../qt6),
# from which <QtWidgets/QWidget> resolves for anything that links Qt Core. Each
# module's target publishes instead a folder of its own holding one link, to
# that module's folder, so what links Qt6::Network reaches <QtNetwork/...> and,
# through Core, <QtCore/...>, and no other module. Qt's headers name each other
# so (<QtCore/qglobal.h>), and the links serve them as the parent did.
function(_velmorak_fence_qt)
  get_directory_property(imported IMPORTED_TARGETS)
  set(root "")
  foreach(target IN LISTS imported)
    if(NOT target MATCHES "^Qt6::")
      continue()
    endif()
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT dirs)
      continue()
    endif()
    set(kept "")
    set(fenced FALSE)
    foreach(dir IN LISTS dirs)
      if(NOT EXISTS "${dir}/QtCore/qglobal.h")
        list(APPEND kept "${dir}")
        continue()
      endif()
      set(root "${dir}")
      set(fenced TRUE)
      string(REGEX REPLACE "^Qt6::" "Qt" module "${target}")
      # Qt6::Platform and the like are no module: Core brings what they need.
      if(IS_DIRECTORY "${dir}/${module}")
        set(farm "${VELMORAK_LAYERS_DIR}/qt/${module}")
        file(MAKE_DIRECTORY "${farm}")
        file(CREATE_LINK "${dir}/${module}" "${farm}/${module}" SYMBOLIC)
        list(APPEND kept "${farm}")
      endif()
    endforeach()
    if(fenced)
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${kept}")
    endif()
  endforeach()
  if(NOT root)
    message(FATAL_ERROR "Velmorak.cmake: no Qt 6 include folder among Qt's targets (find_package(Qt6) first)")
  endif()
  set(VELMORAK_QT_HEADERS "${root}" PARENT_SCOPE)
endfunction()
_velmorak_fence_qt()

file(MAKE_DIRECTORY "${VELMORAK_LAYERS_DIR}")
# S source root, B build root, Q Qt's header root; then one L line per library:
# L <library> <folder> <position> <libraries it may read>,... <Qt modules>,...
file(WRITE "${VELMORAK_LAYERS_FILE}" "S ${PROJECT_SOURCE_DIR}\nB ${CMAKE_BINARY_DIR}\nQ ${VELMORAK_QT_HEADERS}\n")
file(WRITE "${VELMORAK_LAYERS_DIR}/alone.cpp"
     "// Links one library whole with only what it declares, so that a call\n"
     "// into a library it does not link fails here.\nint main() { return 0; }\n")

# The Qt modules (QtCore, ...) that linking a Qt target brings, with the ones it links.
function(_velmorak_qt_modules target out)
  set(modules "")
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    string(REGEX REPLACE "^Qt6?::" "Qt" module "${t}")
    if(IS_DIRECTORY "${VELMORAK_QT_HEADERS}/${module}")
      list(APPEND modules ${module})
    endif()
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^Qt6?::[A-Za-z]+$")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

function(velmorak_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" stem "${folder}")
  set(name velmorak_${stem})
  set(deps "")
  set(reach ${name})
  set(modules "")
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
      get_property(more GLOBAL PROPERTY ${dep}_REACH)
      list(APPEND reach ${more})
      get_property(more GLOBAL PROPERTY ${dep}_QT)
      list(APPEND modules ${more})
    else()
      list(APPEND deps ${dep})
      if(dep MATCHES "^Qt6?::")
        _velmorak_qt_modules(${dep} more)
        list(APPEND modules ${more})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  list(REMOVE_DUPLICATES reach)
  list(REMOVE_DUPLICATES modules)
  set_property(GLOBAL PROPERTY ${name}_DECLARED TRUE)
  set_property(GLOBAL PROPERTY ${name}_DEPS ${deps})
  set_property(GLOBAL PROPERTY ${name}_REACH ${reach})
  set_property(GLOBAL PROPERTY ${name}_QT ${modules})

  set(base "${PROJECT_SOURCE_DIR}/${folder}")
  file(GLOB_RECURSE rels CONFIGURE_DEPENDS RELATIVE "${base}" "${base}/*.cpp" "${base}/*.h" "${base}/*.qrc")
  list(FILTER rels EXCLUDE REGEX "^(.*/)?ui/")
  list(TRANSFORM rels PREPEND "${base}/" OUTPUT_VARIABLE files)
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

  # What the library may read, for scripts/check-built-layers; also written for
  # an empty folder, whose stray header would still belong to it.
  get_property(position GLOBAL PROPERTY VELMORAK_LIBRARY_COUNT)
  math(EXPR position "${position} + 1")
  set_property(GLOBAL PROPERTY VELMORAK_LIBRARY_COUNT ${position})
  string(REPLACE ";" "," reach_text "${reach}")
  string(REPLACE ";" "," modules_text "${modules}")
  if(NOT modules_text)
    set(modules_text "-")
  endif()
  file(APPEND "${VELMORAK_LAYERS_FILE}" "L ${name} ${folder} ${position} ${reach_text} ${modules_text}\n")

  if(NOT sources AND NOT headers)
    return()
  endif()

  set(tree "${VELMORAK_LAYERS_DIR}/${name}")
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
    # Instrumented for a fuzzer, objects need the fuzzer's runtime to link.
    get_property(windows GLOBAL PROPERTY velmorak_framework_DECLARED)
    if(NOT VELMORAK_FUZZ AND NOT windows)
      add_executable(${name}_alone "${VELMORAK_LAYERS_DIR}/alone.cpp")
      target_link_libraries(${name}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
      # It never runs: its link is the check, and without symbols it is faster.
      target_link_options(${name}_alone PRIVATE LINKER:--strip-all)
      set_target_properties(${name}_alone PROPERTIES AUTOMOC OFF AUTORCC OFF
                            RUNTIME_OUTPUT_DIRECTORY "${VELMORAK_LAYERS_DIR}/alone")
    endif()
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

# Fails the build of target when its dynamic section names one of the libraries
# given (by name without version, e.g. libQt6Widgets): linking with --as-needed
# keeps only what some linked object really calls, so such an entry means that
# code the program runs reaches into that library.
function(velmorak_refuse_needed target)
  if(NOT CMAKE_READELF)
    find_program(CMAKE_READELF readelf REQUIRED)
  endif()
  string(REPLACE ";" "," refused "${ARGN}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DREADELF=${CMAKE_READELF}" "-DPROGRAM=$<TARGET_FILE:${target}>"
            "-DREFUSED=${refused}" -P "${PROJECT_SOURCE_DIR}/cmake/RefuseNeeded.cmake"
    VERBATIM)
endfunction()
