# cmake -DREADELF=... -DPROGRAM=... -DREFUSED=libA,libB -P RefuseNeeded.cmake
# Fails, and removes the program so that the next build links it again, when
# the program's dynamic section names one of the refused libraries.
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} -d ${PROGRAM} failed")
endif()
string(REPLACE "," ";" refused "${REFUSED}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
set(found "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]+)\\].*" "\\1" needed "${entry}")
  foreach(library IN LISTS refused)
    if(needed MATCHES "^${library}\\.so")
      list(APPEND found "${needed}")
    endif()
  endforeach()
endforeach()
if(found)
  get_filename_component(program "${PROGRAM}" NAME)
  string(REPLACE ";" ", " found "${found}")
  file(REMOVE "${PROGRAM}")
  # One plain line first: FATAL_ERROR folds its text over several.
  message(NOTICE "${program} needs ${found} (readelf -d), which it must not load: "
                 "code that it links calls into a library that does")
  message(FATAL_ERROR "${program} refused and removed")
endif()
