file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}\n${out}\n${err}")
  endif()
endfunction()
# The first block of a language after `at` in `text`, without its fences.
function(readme_block text at language out)
  string(SUBSTRING "${text}" ${at} -1 rest)
  set(fence "```${language}\n")
  string(FIND "${rest}" "${fence}" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "README.md shows no ${language} block in the studio UI file example")
  endif()
  string(LENGTH "${fence}" skip)
  math(EXPR begin "${begin} + ${skip}")
  string(SUBSTRING "${rest}" ${begin} -1 rest)
  string(FIND "${rest}" "```" end)
  string(SUBSTRING "${rest}" 0 ${end} block)
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

# The studio UI file example of README.md: its UI file in a game folder,
# its program built beside the consumer.
file(READ ${README} readme)
string(FIND "${readme}" "### A studio UI file from C++" section)
if(section LESS 0)
  message(FATAL_ERROR "README.md has no section \"A studio UI file from C++\"")
endif()
readme_block("${readme}" ${section} json ui_file)
readme_block("${readme}" ${section} cpp ui_program)
file(WRITE ${WORK_DIR}/ui-game/ui/title.json "${ui_file}")
file(WRITE ${WORK_DIR}/ui-program/title.cpp "${ui_program}")

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DREADME_UI_SOURCE=${WORK_DIR}/ui-program/title.cpp)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)

# It shows the title the file states, plays the intro to its last frame
# (the button raised to y 100) and the press on the button reaches it.
execute_process(COMMAND ${WORK_DIR}/build/readme_ui_title ${WORK_DIR}/ui-game
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "title: Tessaro\nstart at 240, 100\nstart pressed\n")
  message(FATAL_ERROR "the README's studio UI file example did not play (${rc}):\n${out}\n${err}")
endif()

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
