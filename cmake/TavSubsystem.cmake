# tav_subsystem(NAME [DEPS lib...] [MAINS file...])
#
# Builds the static library tav_NAME from every .cpp of the current folder
# except the unit tests (*_test.cpp) and the named program entries, and one
# test program NAME_tests from the *_test.cpp files. Each folder keeps its
# own list of programs; adding a source file needs no edit here.
function(tav_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;MAINS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM sources ${tests} "")
  foreach(main ${ARG_MAINS})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${main})
  endforeach()
  if(sources)
    add_library(tav_${name} STATIC ${sources})
    target_include_directories(tav_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tav_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(tav_${name} INTERFACE)
    target_include_directories(tav_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tav_${name} INTERFACE ${ARG_DEPS})
  endif()
  if(TAV_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/unit)
    target_link_libraries(${name}_tests PRIVATE tav_${name} GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE TAV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                               TAV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# tav_program(NAME MAIN file LIBS lib...): one installed program.
function(tav_program name)
  cmake_parse_arguments(ARG "" "MAIN" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_MAIN})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(TAV_STATIC_CXX_RUNTIME AND NOT TAV_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY TAV_PROGRAMS ${name})
endfunction()
