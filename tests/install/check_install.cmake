file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}\n${err}")
  endif()
endfunction()
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)

# The installed shell finds the start-up scripts installed with it.
if(TESSARO)
  file(WRITE ${WORK_DIR}/game/main.js "setTimeout(function () { cc.log('installed game: timer ran'); }, 0);\n")
  execute_process(COMMAND ${prefix}/${TESSARO} --resources ${WORK_DIR}/game --writable ${WORK_DIR}/writable
      --headless --fixed-step --frames 5
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "from [^\n]*/share/mosaic/startup-scripts/\\)" OR
     NOT out MATCHES "installed game: timer ran")
    message(FATAL_ERROR "the installed tessaro did not play a folder with main.js alone (${rc}):\n${out}\n${err}")
  endif()
  # The game's folder alone on the command line, saving in a folder of its own.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/xdg
      ${prefix}/${TESSARO} ${WORK_DIR}/game --headless --fixed-step --frames 5
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB saves LIST_DIRECTORIES true ${WORK_DIR}/xdg/tessaro/games/game-*)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "from [^\n]*/share/mosaic/startup-scripts/\\)" OR
     NOT out MATCHES "installed game: timer ran" OR NOT saves)
    message(FATAL_ERROR "the installed tessaro did not play `tessaro GAME` in a save folder of its own (${rc}):\n"
      "${out}\n${err}")
  endif()
endif()
