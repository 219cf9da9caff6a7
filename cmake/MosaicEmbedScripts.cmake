# Writes a C++ source that carries script files as byte arrays, so the
# program that links it runs them without any folder beside it.
#
#   cmake -DSOURCE_DIR=<folder> -DOUTPUT=<file.cpp> -DNAMES=<a;b;...> -P MosaicEmbedScripts.cmake
#
# NAMES are paths relative to SOURCE_DIR ("script/jsb_boot.js"); they become
# the names the scripts are asked for. The table's type is declared in
# shell/StartupScriptsBuiltIn.h.
set(out "// Made by cmake/MosaicEmbedScripts.cmake from ${SOURCE_DIR} at build time.\n")
string(APPEND out "#include \"shell/StartupScriptsBuiltIn.h\"\n\nnamespace mosaic {\n\nnamespace {\n\n")
set(rows "")
set(index 0)
foreach(name IN LISTS NAMES)
  file(READ ${SOURCE_DIR}/${name} hex HEX)
  file(SIZE ${SOURCE_DIR}/${name} size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixty bytes a line keeps the file readable to tools.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){60})" "\\1\n    " bytes "${bytes}")
  string(APPEND out "const unsigned char kStartupScriptBytes${index}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND rows "    {\"${name}\", kStartupScriptBytes${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND out "}  // namespace\n\nconst StartupScriptBuiltIn kStartupScriptsBuiltIn[] = {\n${rows}};\n")
string(APPEND out "const size_t kStartupScriptsBuiltInCount = ${index};\n\n}  // namespace mosaic\n")
# Unchanged text leaves the file (and what is compiled from it) alone.
set(previous "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL out)
  file(WRITE ${OUTPUT} "${out}")
endif()
