# Every outside library the project uses, found once and exposed as imported targets.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The SDL platform asks the X server for the window's real size (engine/platform only).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The cookie the display's probe sends an X server that no video driver reached (engine/platform).
pkg_check_modules(XAU REQUIRED IMPORTED_TARGET xau)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)

# DUMB ships no pkg-config file.
find_path(DUMB_INCLUDE_DIR dumb.h REQUIRED)
find_library(DUMB_LIBRARY dumb REQUIRED)
add_library(Dumb::Dumb UNKNOWN IMPORTED)
set_target_properties(Dumb::Dumb PROPERTIES
  IMPORTED_LOCATION ${DUMB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${DUMB_INCLUDE_DIR})

if(VELMARRA_TESTS)
  find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)
