# Helpers shared by every folder: one static library per subsystem folder and
# one GoogleTest binary per test folder, each with the same compile settings.

include(GoogleTest)

# Warnings stop the build on every machine, not only in CI, so that a local
# build catches what CI would refuse. Turn it off only to look at a
# warning-ridden experiment: cmake -DZEL_WARNINGS_AS_ERRORS=OFF.
option(ZEL_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" ON)

# A build for finding memory and undefined-behaviour faults: every target of
# the project (libraries, tools, tests; not the benchmarks) is compiled and linked
# with AddressSanitizer (leaks included) and UBSan, and UBSan stops the
# process at its first finding instead of printing it and going on.
# -O1 keeps the instrumented run fast while the reports stay readable; -g1
# (functions and lines, no variables) is all a report's stack needs and
# compiles and links much faster than full debug information.
# scripts/test-sanitize builds it in build-asan and runs the tests.
option(ZEL_SANITIZE "Build everything with AddressSanitizer and UBSan" OFF)
if(ZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

function(zel_target_defaults target)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(ZEL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zel_add_library(<name> [SOURCES <files>...] [DEPENDS <targets>...])
# Builds every .cpp of the calling folder and its subfolders (or the SOURCES
# given) into a static library; headers are included by their path under src/
# ("platform/VbError.h").
function(zel_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zel_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY ZEL_LIBRARIES ${name})
endfunction()

# zel_add_test(<name> [TIMEOUT <seconds>] DEPENDS <targets>...)
# One test binary from every .cpp of the calling folder. Each test runs in its
# own process with a fresh HOME, the Japanese locale and the offscreen
# platform (see tests/common/TestMain.cpp); each may run TIMEOUT seconds
# (300 unless given).
function(zel_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE zel_test_main ${ARG_DEPENDS})
  zel_target_defaults(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# zel_check_no_widgets(<targets>...)
# Stops the configuration when one of the libraries reaches Qt Widgets
# through what it links: those layers must run with no window at all.
function(zel_check_no_widgets)
  foreach(target IN LISTS ARGN)
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      if(current STREQUAL "Qt6::Widgets")
        message(FATAL_ERROR "${target} links Qt Widgets (through ${seen})")
      endif()
      get_target_property(linked ${current} INTERFACE_LINK_LIBRARIES)
      if(linked)
        list(APPEND pending ${linked})
      endif()
    endwhile()
  endforeach()
endfunction()
