# cmake -DSOURCE_DIR=... -P CheckLayerIncludes.cmake
#
# Every project header that a source includes is of its own folder or of a
# folder that the table in TavLayers.cmake lets it include; tests may include
# testing/ besides. A source or a header outside the folders of the layers
# fails too, so that a new folder takes its place in the table when it is
# made.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/TavLayers.cmake)
set(folders testing ${TAV_ENGINE_FOLDERS} ${TAV_TOOL_FOLDERS} ${TAV_EDITION_FOLDERS})

# The folder of the layers that a path below src/ lies in (the longest that
# it starts with: editions/tav, not editions), or "".
function(tav_layer_of out path)
  set(best "")
  set(best_length 0)
  foreach(dir ${folders})
    string(LENGTH "${dir}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${dir}/" AND length GREATER best_length)
      set(best ${dir})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(found "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(source ${sources})
  tav_layer_of(owner "${source}")
  if(owner STREQUAL "")
    list(APPEND found "src/${source}: in no folder of the layers")
    continue()
  endif()
  set(allowed ${owner} ${TAV_MAY_INCLUDE_${owner}})
  if(source MATCHES "_test\\.cpp$|/test_support/|/test_programs/")
    list(APPEND allowed testing)
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} lines REGEX "^#include \"")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    tav_layer_of(layer "${header}")
    if(layer STREQUAL "")
      list(APPEND found "src/${source}: ${line} (in no folder of the layers)")
    elseif(NOT layer IN_LIST allowed)
      list(APPEND found "src/${source}: ${line} (${owner} may not include ${layer})")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" report)
  message(FATAL_ERROR "includes across the layers that the table does not allow:\n${report}")
endif()
