# Helpers shared by the layer folders and the test folders.

# trekgen_library(<name> [DEPENDS <targets>...] [EXCLUDE <file names>...])
# Builds every .cpp of the calling folder into a static library <name>.
# Sources are globbed so that a new file of a layer needs no CMake edit.
function(trekgen_library name)
  cmake_parse_arguments(L "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPENDS})
  endif()
endfunction()

# trekgen_tests(<name> LIBS <targets>... [PROPERTIES <test properties>...])
# One GoogleTest executable <name>_tests from every .cpp of the calling folder;
# the properties are set on each of its tests.
function(trekgen_tests name)
  cmake_parse_arguments(T "" "" "LIBS;PROPERTIES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs} ${PROJECT_SOURCE_DIR}/tests/sanitizer_options.cpp)
  target_link_libraries(${name}_tests PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE
    TREKGEN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TREKGEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TREKGEN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_PROPERTIES)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120 PROPERTIES ${T_PROPERTIES})
  else()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
