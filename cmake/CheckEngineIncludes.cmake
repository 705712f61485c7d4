# cmake -DSOURCE_DIR=... -P CheckEngineIncludes.cmake
#
# No source of an engine folder includes a header of an edition folder: the
# engine knows an edition only by what the edition hands it.
include(${CMAKE_CURRENT_LIST_DIR}/TavLayers.cmake)
set(editions ${TAV_EDITION_FOLDERS})
set(found "")
foreach(dir ${TAV_ENGINE_FOLDERS})
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${dir}/*.h ${SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"")
    foreach(line ${lines})
      foreach(edition ${editions})
        if(line MATCHES "^#include \"${edition}/")
          list(APPEND found "${file}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" report)
  message(FATAL_ERROR "engine sources include edition headers:\n${report}")
endif()
