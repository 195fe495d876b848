# cmake -DPROGRAM=<trekgen> -DEXAMPLES=<examples folder> -DWORK_DIR=<scratch>
#       -P tool_without_hooks.cmake
# Fails when the program holds any of the hooks of the tests' own build of
# the tool: their names are in it, or it obeys one of their variables (one
# renames another file over the circuit, one caps the memory, one keeps the
# run off its large stack). Each run with one of them set must list and
# trace what a run without them does, and leave both files as they were.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program ${PROGRAM}")
endif()
file(STRINGS "${PROGRAM}" names REGEX "TREKGEN_TEST_")
if(names)
  message(FATAL_ERROR "${PROGRAM} holds the tests' hooks: ${names}")
endif()

set(variables "" TREKGEN_TEST_RENAME_AFTER_OPEN=other.blif TREKGEN_TEST_MEMORY_BYTES=1
              TREKGEN_TEST_NO_THREAD=1)
foreach(variable IN LISTS variables)
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  configure_file("${EXAMPLES}/toggle.blif" "${WORK_DIR}/toggle.blif" COPYONLY)
  configure_file("${EXAMPLES}/counter.blif" "${WORK_DIR}/other.blif" COPYONLY)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${variable} "${PROGRAM}" toggle 2 -state
    WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "with '${variable}': exit status ${status}\n${out}${err}")
  endif()
  foreach(file toggle.blif:toggle.blif other.blif:counter.blif)
    string(REPLACE ":" ";" file "${file}")
    list(GET file 0 name)
    list(GET file 1 example)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/${name}"
                            "${EXAMPLES}/${example}" RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "with '${variable}': ${name} is no longer ${example}")
    endif()
  endforeach()
  if(variable STREQUAL "")
    set(plain_out "${out}")
    set(plain_err "${err}")
    if(NOT out MATCHES "EXPLORATION TERMINATED FINDING 4 PATHS")
      message(FATAL_ERROR "toggle 2 -state listed:\n${out}")
    endif()
  elseif(NOT out STREQUAL plain_out OR NOT err STREQUAL plain_err)
    message(FATAL_ERROR "with '${variable}' the run differs:\n${out}${err}")
  endif()
endforeach()
