# cmake -DTREE=<trekgen source> -DBINARY_DIR=<trekgen build> -DWORK_DIR=<scratch>
#       -DCXX_COMPILER=<c++> -P run.cmake
# Configures and builds this folder's project, which adds the trekgen tree
# in a build folder of its own, and runs its program. That folder's BLIF
# grammar header, which is installed, must be byte for byte the one of the
# trekgen build: it holds nothing of the folder it was made in. Neither that
# configure nor one of the tree alone with no options needs GoogleTest.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{DISPLAY})
set(without_gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_C_COMPILER=gcc
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} -S ${TREE} -B ${WORK_DIR}/tree_alone ${without_gtest})
run(${CMAKE_COMMAND} -S ${TREE}/tests/parent_project -B ${WORK_DIR}/parent
    -DTREKGEN_TREE=${TREE} ${without_gtest})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/parent --parallel 3)
# A copy of the circuit: the reader writes its log beside it.
configure_file(${TREE}/examples/counter.blif ${WORK_DIR}/counter.blif COPYONLY)
run(${WORK_DIR}/parent/parent_uses_both ${WORK_DIR}/counter.blif)

set(header automaton/parse_blif.tab.h)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BINARY_DIR}/${header}
                        ${WORK_DIR}/parent/trekgen/${header} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${header} differs between ${BINARY_DIR} and ${WORK_DIR}/parent/trekgen")
endif()
