# velmarra_library(<name> DEPS <libs...>)
# One static library per subsystem folder: every .cpp below the folder, the folder on the include path,
# and the library joined to velmarra_all_libs so that the game, the tests and the benches link it.
function(velmarra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_link_libraries(velmarra_all_libs INTERFACE ${name})
endfunction()
