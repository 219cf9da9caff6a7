# The lazily opened libraries' sonames come from the libraries the build
# finds: a library whose soname was bumped (here a probe built with soname
# libmosaicprobe.so.7) is opened by its new name.
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -DCC=<C compiler> -P check_lazy_sonames.cmake
include(${SOURCE_DIR}/cmake/MosaicLazySonames.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/lib)
file(WRITE ${WORK_DIR}/probe.c "int mosaic_probe(void) { return 7; }\n")
execute_process(COMMAND ${CC} -shared -fPIC -Wl,-soname,libmosaicprobe.so.7 -o ${WORK_DIR}/lib/libmosaicprobe.so.7.1
                ${WORK_DIR}/probe.c RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "could not build the probe library")
endif()
file(CREATE_LINK libmosaicprobe.so.7.1 ${WORK_DIR}/lib/libmosaicprobe.so SYMBOLIC)
file(WRITE ${WORK_DIR}/Symbols.def
     "// probe\nMOSAIC_LAZY_LIBRARY(0, MOSAIC_LAZY_SONAME(0, libmosaicprobe.so), false)\n"
     "MOSAIC_LAZY_SYMBOL(0, mosaic_probe)\n")
set(CMAKE_LIBRARY_PATH ${WORK_DIR}/lib)
mosaic_lazy_library_sonames(${WORK_DIR}/Symbols.def ${WORK_DIR}/out)
file(READ ${WORK_DIR}/out/LazyLibrarySonames.h header)
if(NOT header MATCHES "#define MOSAIC_LAZY_SONAME_0 \"libmosaicprobe.so.7\"")
  message(FATAL_ERROR "the probe's soname was not taken from the library:\n${header}")
endif()
message(STATUS "soname taken from the library: libmosaicprobe.so.7")
