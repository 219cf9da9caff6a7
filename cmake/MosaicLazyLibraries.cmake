# Libraries the first frame does not need are not linked on x86-64 Linux: the
# engine's entry points (engine/platform/linux/LazyLibraryStubs.S) open them on
# first use, so a start-up neither loads nor relocates them. Elsewhere they are
# linked as usual.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(mosaic_lazy_default ON)
else()
  set(mosaic_lazy_default OFF)
endif()
option(MOSAIC_LAZY_LIBRARIES "Open the libraries the first frame does not need on first use" ${mosaic_lazy_default})
if(MOSAIC_LAZY_LIBRARIES)
  enable_language(ASM)
endif()

# mosaic_deferred(<libs var> <includes var> <pkg-config prefix>...): the link
# libraries and the include folders for those packages, lazy or linked.
function(mosaic_deferred libs_var includes_var)
  set(libs)
  set(includes)
  foreach(prefix IN LISTS ARGN)
    if(MOSAIC_LAZY_LIBRARIES)
      list(APPEND includes ${${prefix}_INCLUDE_DIRS})
    else()
      list(APPEND libs PkgConfig::${prefix})
    endif()
  endforeach()
  set(${libs_var} ${libs} PARENT_SCOPE)
  set(${includes_var} ${includes} PARENT_SCOPE)
endfunction()


include(${CMAKE_CURRENT_LIST_DIR}/MosaicLazySonames.cmake)
