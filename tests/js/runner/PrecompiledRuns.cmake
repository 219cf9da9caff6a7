# A ".jsc" written by the precompiler runs in place of its ".js", and a
# corrupt one with no source to fall back to fails instead of crashing.
# -DJSC= -DRUNNER= -DSOURCE= -DWORK=
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root ${WORK}/writable)
file(COPY ${SOURCE} DESTINATION ${WORK}/root)
get_filename_component(name ${SOURCE} NAME)
get_filename_component(stem ${SOURCE} NAME_WE)

execute_process(COMMAND ${JSC} --root ${WORK}/root ${name} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/root/${stem}.jsc)
  message(FATAL_ERROR "precompiling failed (${status}):\n${out}${err}")
endif()
file(REMOVE ${WORK}/root/${name})

execute_process(COMMAND ${RUNNER} --root ${WORK}/root --writable ${WORK}/writable ${name}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "assertions passed")
  message(FATAL_ERROR "the precompiled script did not run (${status}):\n${out}${err}")
endif()

# Garbage in place of the bytecode: the host must refuse it cleanly.
file(WRITE ${WORK}/root/${stem}.jsc "this is no bytecode")
execute_process(COMMAND ${RUNNER} --root ${WORK}/root --writable ${WORK}/writable ${name}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "a corrupt .jsc gave exit status ${status}, expected 1:\n${out}${err}")
endif()
