# mosaic_module(<name> <folder> [PRIVATE_LIBS ...] [PUBLIC_LIBS ...] [PRIVATE_INCLUDES ...])
# Builds every .cpp/.c below <folder> into the static library mosaic_<name>
# (alias mosaic::<name>) and appends it to MOSAIC_MODULES. A folder with no
# sources yet produces no library.
set(MOSAIC_MODULES "" CACHE INTERNAL "")

# mosaic_unity_batches(<target> <files> <largest>)
# Compiles <target>'s <files> unity sources in batches of at most <largest>
# files, as even as they come (70 files are two of 35): a larger batch
# parses the headers and emits the inline code they share once, and even
# batches leave no small one for the end.
function(mosaic_unity_batches target files largest)
  math(EXPR batches "(${files} + ${largest} - 1) / ${largest}")
  if(batches LESS 1)
    set(batches 1)
  endif()
  math(EXPR size "(${files} + ${batches} - 1) / ${batches}")
  if(size LESS 1)
    set(size 1)
  endif()
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${MOSAIC_UNITY} UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

# The engine modules' largest unity batch: on two cores the whole engine
# compiled in 18 % less time in batches of 64 than of 16 (the binding tables
# most: the toolkit's templates are instantiated once a batch).
set(MOSAIC_MODULE_UNITY_FILES 64)
if(MOSAIC_SANITIZE OR MOSAIC_FUZZ)
  # An instrumented batch of 64 takes GCC some 3 GB: in batches of 16 a
  # many-core machine's jobs stay within its memory.
  set(MOSAIC_MODULE_UNITY_FILES 16)
endif()

# The standard library's headers, parsed once for all the modules: each
# module's batches parsed them again, about a second of a core each.
# mosaic_engine_pch makes the header; every module reuses it, so the
# modules' compile flags must stay alike (a module that needs its own
# flags or its own header says OWN_PRECOMPILED_HEADER).
set(mosaic_engine_pch_source
  ${CMAKE_BINARY_DIR}/generated/engine-pch/StandardLibraryPrecompiled.cpp)
file(CONFIGURE OUTPUT ${mosaic_engine_pch_source}
  CONTENT "#include \"engine/foundation/StandardLibraryPrecompiled.h\"\n")
add_library(mosaic_engine_pch OBJECT ${mosaic_engine_pch_source})
target_include_directories(mosaic_engine_pch PRIVATE ${PROJECT_SOURCE_DIR})
target_precompile_headers(mosaic_engine_pch PRIVATE
  ${PROJECT_SOURCE_DIR}/engine/foundation/StandardLibraryPrecompiled.h)

function(mosaic_module name folder)
  cmake_parse_arguments(M "OWN_PRECOMPILED_HEADER" ""
    "PRIVATE_LIBS;PUBLIC_LIBS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  if(NOT sources)
    return()
  endif()
  set(target mosaic_${name})
  add_library(${target} STATIC ${sources})
  add_library(mosaic::${name} ALIAS ${target})
  list(LENGTH sources source_count)
  mosaic_unity_batches(${target} ${source_count} ${MOSAIC_MODULE_UNITY_FILES})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${name}
    # The modules reference each other in a cycle; a symbol first needed late
    # in the link (platform -> foundation -> platform ...) needs the archives
    # repeated more than the default twice.
    LINK_INTERFACE_MULTIPLICITY 4)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(M_PRIVATE_INCLUDES)
    target_include_directories(${target} SYSTEM PRIVATE ${M_PRIVATE_INCLUDES})
  endif()
  target_link_libraries(${target} PUBLIC ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  if(NOT M_OWN_PRECOMPILED_HEADER)
    target_precompile_headers(${target} REUSE_FROM mosaic_engine_pch)
  endif()
  # Every module may reach every other one (the director drives scenes and the
  # renderer; scenes use the foundation); link cycles among static libraries
  # are fine.
  foreach(other IN LISTS MOSAIC_MODULES)
    target_link_libraries(${target} PUBLIC ${other})
    target_link_libraries(${other} PUBLIC ${target})
  endforeach()
  set(MOSAIC_MODULES ${MOSAIC_MODULES} ${target} CACHE INTERNAL "")
endfunction()
