# Helpers shared by the layer folders and the test folders.

include(GNUInstallDirs)

# trekgen_library(<name> [DEPENDS <targets>...] [EXCLUDE <file names>...]
#                 [INTERNAL_HEADERS <file names>...])
# Builds every .cpp of the calling folder into a static library, the target
# trekgen_<name> with the alias trekgen::<name>: a project that adds this
# tree with add_subdirectory links the same trekgen::<name> as one that
# finds the installed package, and its own targets may be named like the
# layers. Sources are globbed so that a new file of a layer needs no CMake
# edit.
#
# The library is installed as lib/libtrekgen_<name>.a (a bare libbdd.a would
# shadow other projects' libraries of that name in a shared prefix) and
# exported as trekgen::<name>. Every header of the folder but the internal
# ones goes to include/trekgen/<name>/. Headers include each other from the
# layer folder on ("bdd/bddpp.h"), so users get both include/ (for
# <trekgen/bdd/bddpp.h>) and include/trekgen (for the inner includes).
#
# The archives are position-independent, so that a user's shared library
# may link them. Within them, calls stay direct and inlinable as in a
# program: a symbol of the library is not meant to be replaced from outside.
function(trekgen_library name)
  cmake_parse_arguments(L "" "" "DEPENDS;EXCLUDE;INTERNAL_HEADERS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  set(target trekgen_${name})
  set(includes $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
               $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/trekgen>)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()
    target_include_directories(${target} PUBLIC ${includes})
    target_link_libraries(${target} PUBLIC ${L_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${includes})
    target_link_libraries(${target} INTERFACE ${L_DEPENDS})
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(trekgen::${name} ALIAS ${target})
  # Archives built with the sanitizers need their run-time libraries in
  # whatever program links them.
  if(TREKGEN_SANITIZE)
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()

  install(TARGETS ${target} EXPORT trekgen_targets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(internal IN LISTS L_INTERNAL_HEADERS)
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${internal})
  endforeach()
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trekgen/${name})
  # In the build tree, the same headers are <trekgen/<name>/<file>.h> too, as
  # installed, so that a project's sources compile whether it finds the
  # package or adds the tree.
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/include/trekgen/${name}/${file}
         CONTENT "#include \"${header}\"\n")
  endforeach()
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
