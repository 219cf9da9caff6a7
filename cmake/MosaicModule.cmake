# mosaic_module(<name> <folder> [PRIVATE_LIBS ...] [PUBLIC_LIBS ...] [PRIVATE_INCLUDES ...])
# Builds every .cpp/.c below <folder> into the static library mosaic_<name>
# (alias mosaic::<name>) and appends it to MOSAIC_MODULES. A folder with no
# sources yet produces no library.
set(MOSAIC_MODULES "" CACHE INTERNAL "")

function(mosaic_module name folder)
  cmake_parse_arguments(M "" "" "PRIVATE_LIBS;PUBLIC_LIBS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.c)
  if(NOT sources)
    return()
  endif()
  set(target mosaic_${name})
  add_library(${target} STATIC ${sources})
  add_library(mosaic::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${name}
    UNITY_BUILD ${MOSAIC_UNITY}
    UNITY_BUILD_BATCH_SIZE 16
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
  # Every module may reach every other one (the director drives scenes and the
  # renderer; scenes use the foundation); link cycles among static libraries
  # are fine.
  foreach(other IN LISTS MOSAIC_MODULES)
    target_link_libraries(${target} PUBLIC ${other})
    target_link_libraries(${other} PUBLIC ${target})
  endforeach()
  set(MOSAIC_MODULES ${MOSAIC_MODULES} ${target} CACHE INTERNAL "")
endfunction()
