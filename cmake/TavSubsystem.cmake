# Files of one host are named for it: NAME_posix.cpp beside NAME_windows.cpp,
# and so are tests that only one host can run (NAME_posix_test.cpp). The
# build takes the files of the host it builds for and the shared ones.
if(WIN32)
  set(TAV_HOST windows)
  set(TAV_OTHER_HOSTS posix)
else()
  set(TAV_HOST posix)
  set(TAV_OTHER_HOSTS windows)
endif()

# tav_host_files(OUT pattern): the files of the current folder matching
# pattern (a glob such as "*.cpp") that belong to every host or to this one.
function(tav_host_files out pattern)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  foreach(other ${TAV_OTHER_HOSTS})
    list(FILTER found EXCLUDE REGEX "_${other}(_test)?\\.cpp$")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A cross-built test program runs under the emulator (Wine), which sees the
# build machine's files on drive Z:.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(TAV_TEST_PATH_PREFIX "Z:")
else()
  set(TAV_TEST_PATH_PREFIX "")
endif()

# tav_add_tests(TARGET): the test program's tests for CTest. A cross-built
# one is one test, run whole under the emulator: listing its tests would
# start the emulator at build time.
function(tav_add_tests target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# tav_subsystem(NAME [DEPS lib...] [MAINS file...] [HOST_FILES file...])
#
# Builds the static library tav_NAME from the .cpp files of the current
# folder for this host except the unit tests (*_test.cpp) and the named
# program entries, and one test program NAME_tests from the *_test.cpp
# files. HOST_FILES adds files of a host's own subfolder, named relative to
# the current folder, tests among them. Each folder keeps its own list of
# programs; adding a shared source file needs no edit here.
function(tav_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;MAINS;HOST_FILES" ${ARGN})
  tav_host_files(sources "*.cpp")
  tav_host_files(tests "*_test.cpp")
  foreach(file ${ARG_HOST_FILES})
    if(file MATCHES "_test\\.cpp$")
      list(APPEND tests ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    else()
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
  endforeach()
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
    target_link_libraries(${name}_tests PRIVATE tav_${name} tav_testing GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE TAV_BIN_DIR="${TAV_TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}/bin"
                               TAV_SOURCE_DIR="${TAV_TEST_PATH_PREFIX}${CMAKE_SOURCE_DIR}")
    tav_add_tests(${name}_tests)
  endif()
endfunction()

# tav_program(NAME MAIN file LIBS lib...): one installed program.
function(tav_program name)
  cmake_parse_arguments(ARG "" "MAIN" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_MAIN})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(TAV_LINK_STATIC_PIE)
    target_link_options(${name} PRIVATE -static-pie)
  elseif(TAV_STATIC_CXX_RUNTIME AND NOT TAV_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  set_property(GLOBAL APPEND PROPERTY TAV_PROGRAMS ${name})
endfunction()

# tav_check_engine_links(ENGINE lib... EDITIONS lib...)
#
# Fails the configuration when an engine library reaches an edition's
# library through its links: the engine must build and link without any
# edition, and each edition only adds to it.
function(tav_check_engine_links)
  cmake_parse_arguments(ARG "" "" "ENGINE;EDITIONS" ${ARGN})
  foreach(lib ${ARG_ENGINE})
    if(NOT TARGET ${lib})
      continue()
    endif()
    set(seen "")
    set(pending ${lib})
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      if(current IN_LIST ARG_EDITIONS)
        message(FATAL_ERROR "engine library ${lib} links the edition library ${current}")
      endif()
      get_target_property(type ${current} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(links ${current} LINK_LIBRARIES)
      endif()
      if(links)
        list(APPEND pending ${links})
      endif()
    endwhile()
  endforeach()
endfunction()
