# The sonames the lazily opened libraries are opened by, taken from the
# libraries this build finds: each MOSAIC_LAZY_SONAME(index, link name) of
# LazyLibrarySymbols.def becomes the DT_SONAME of that link name's library, so
# a package update that bumps one is picked up by the next configure instead
# of failing at the first call. The list of functions stays in the .def.
function(mosaic_lazy_library_sonames def_file out_dir)
  find_program(MOSAIC_READELF NAMES readelf ${CMAKE_READELF})
  file(STRINGS ${def_file} lines REGEX "MOSAIC_LAZY_SONAME\\([0-9]+, [^)]+\\)")
  set(text "// Generated from LazyLibrarySymbols.def by cmake/MosaicLazyLibraries.cmake.\n#pragma once\n")
  string(APPEND text "#define MOSAIC_LAZY_SONAME(index, linkName) MOSAIC_LAZY_SONAME_##index\n")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "MOSAIC_LAZY_SONAME\\(([0-9]+), ([^)]+)\\)" _ "${line}")
    set(index ${CMAKE_MATCH_1})
    set(link_name ${CMAKE_MATCH_2})
    find_library(MOSAIC_LAZY_LIBRARY_FILE_${index} NAMES ${link_name})
    set(soname "")
    if(MOSAIC_LAZY_LIBRARY_FILE_${index} AND MOSAIC_READELF)
      execute_process(COMMAND ${MOSAIC_READELF} -d ${MOSAIC_LAZY_LIBRARY_FILE_${index}}
        OUTPUT_VARIABLE dynamic ERROR_QUIET RESULT_VARIABLE status)
      if(status EQUAL 0 AND dynamic MATCHES "Library soname: \\[([^]]+)\\]")
        set(soname ${CMAKE_MATCH_1})
      endif()
    endif()
    if(soname STREQUAL "")
      message(FATAL_ERROR "lazily opened library ${link_name}: no soname found (is its -dev package installed?)")
    endif()
    string(APPEND text "#define MOSAIC_LAZY_SONAME_${index} \"${soname}\"\n")
  endforeach()
  file(MAKE_DIRECTORY ${out_dir})
  # Written only when it changes, so a configure does not rebuild the platform.
  file(CONFIGURE OUTPUT ${out_dir}/LazyLibrarySonames.h CONTENT "${text}")
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  endif()
endfunction()
