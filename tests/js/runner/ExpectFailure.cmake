# Runs the script runner on a script that must fail and checks that it exits
# with status 1 and says why. -DRUNNER= -DROOT= -DWRITABLE= -DSCRIPT= -DEXPECT=
execute_process(COMMAND ${RUNNER} --root ${ROOT} --writable ${WRITABLE} ${SCRIPT}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected 1\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SCRIPT}: output lacks \"${EXPECT}\":\n${out}${err}")
endif()
