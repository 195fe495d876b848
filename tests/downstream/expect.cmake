# cmake -DCOMMAND=<program;arguments> -DWORKING_DIRECTORY=<folder> [-DEXPECT=<regex>]
#       -P expect.cmake
# Runs the command and fails unless it exits with 0 and what it writes on its
# two streams matches the expression.
execute_process(COMMAND ${COMMAND} WORKING_DIRECTORY ${WORKING_DIRECTORY}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}")
endif()
if(DEFINED EXPECT AND NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match: ${EXPECT}")
endif()
