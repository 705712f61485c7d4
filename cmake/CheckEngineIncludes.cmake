# cmake -DSOURCE_DIR=... -P CheckEngineIncludes.cmake
#
# No source of an engine folder includes a header of an edition folder: the
# engine knows an edition only by what the edition hands it.
set(engine platform text run store compiler process identify batch frontend)
set(editions driver fast win)
set(found "")
foreach(dir ${engine})
  file(GLOB files ${SOURCE_DIR}/src/${dir}/*.h ${SOURCE_DIR}/src/${dir}/*.cpp)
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
