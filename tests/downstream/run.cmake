# cmake -DBINARY_DIR=<trekgen build> -DSOURCE_DIR=<this folder> -DWORK_DIR=<scratch>
#       -DCXX_COMPILER=<c++> -DCTEST=<ctest> -P run.cmake
# Installs the trekgen build into a scratch prefix, then configures, builds and
# tests this folder's project against that prefix alone.
function(run)
  execute_process(COMMAND ${ARGN} ${where} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
# The dialogs write to the error stream instead of waiting for a click.
unset(ENV{DISPLAY})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
# The installed headers and package name no folder of the build or of its
# sources, and the headers carry no line directives: installs from two
# folders are alike.
get_filename_component(tree ${SOURCE_DIR}/../.. ABSOLUTE)
file(GLOB_RECURSE texts ${prefix}/include/* ${prefix}/*/cmake/trekgen/*)
foreach(text IN LISTS texts)
  file(READ ${text} content)
  string(FIND "${content}" "${BINARY_DIR}" build_path)
  string(FIND "${content}" "${tree}/" source_path)
  string(REGEX MATCH "(^|\n)#[ \t]*line " line_directive "${content}")
  if(NOT build_path EQUAL -1 OR NOT source_path EQUAL -1 OR line_directive)
    message(FATAL_ERROR "${text} holds a path of the build or a line directive")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${prefix}
    -DTREKGEN_PREFIX=${prefix} -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 3)
set(where WORKING_DIRECTORY ${WORK_DIR}/build)
run(${CTEST} --output-on-failure)
