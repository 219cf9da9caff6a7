# The system libraries the engine modules link, found through pkg-config.
# Included by the build and by the installed package (mosaicConfig.cmake), so
# an outside program finds the same imported targets the modules name.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)

# foundation
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# platform
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 cairo fontconfig)
pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(PLATFORM_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBTIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(LIBWEBP REQUIRED IMPORTED_TARGET libwebp)
# actions: tile map layers Tiled compresses with zstd
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
# renderer
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# scene
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
# 3d: Wavefront OBJ models
pkg_check_modules(TINYOBJLOADER REQUIRED IMPORTED_TARGET tinyobjloader)
# storage
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# scripting
pkg_check_modules(MOZJS REQUIRED IMPORTED_TARGET mozjs-102)
# audio
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# ui: the video player's movie view (playbin, app sink, frame layout)
pkg_check_modules(GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
# shell (the Tessaro application: web requests, voice recordings to MP3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
# network: WebSocket client; asset manager: MD5 of downloaded files
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(WEBSOCKETS REQUIRED IMPORTED_TARGET libwebsockets)
# physics: Chipmunk 7 (2D) and Recast/Detour (navigation) ship no pkg-config
# file in Debian, so they are found by header and library; Bullet (3D) has one.
if(NOT TARGET mosaic_dep::chipmunk)
  find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
  find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
  add_library(mosaic_dep::chipmunk INTERFACE IMPORTED)
  set_target_properties(mosaic_dep::chipmunk PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${CHIPMUNK_LIBRARY}")
endif()
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(NOT TARGET mosaic_dep::recast)
  find_path(RECAST_INCLUDE_DIR DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
  set(RECAST_LIBRARIES "")
  foreach(lib DetourTileCache DetourCrowd Detour DebugUtils Recast)
    find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
    list(APPEND RECAST_LIBRARIES "${RECAST_${lib}_LIBRARY}")
  endforeach()
  add_library(mosaic_dep::recast INTERFACE IMPORTED)
  set_target_properties(mosaic_dep::recast PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${RECAST_LIBRARIES}")
endif()
