# What only the host desktop (src/host_desktop) includes and names: the
# headers of X11 and D-Bus, and the names of freedesktop's protocols and of
# the window managers' properties.
set(THERMEON_HOST_DESKTOP_HEADERS xcb/ X11/ QDBus QtDBus/ dbus/)
set(THERMEON_HOST_DESKTOP_NAMES [Ff]reedesktop _NET_ _MOTIF_)

# thermeon_include_wall(<target> LAYER <folder under src>
#                       [MAY_INCLUDE <layers...>] [MAY_NOT_INCLUDE <folders...>]
#                       [MAY_NOT_INCLUDE_SYSTEM <prefixes...>] [MAY_NOT_NAME <regexes...>])
#
# Before <target> compiles, checks every source and header of src/<folder>
# against the layer's walls (check_includes.cmake); a line that crosses one
# fails the build and names the file. Program layers list the layers they
# may use; the stand-in's headers they may include are
# the global property WIN16_PROGRAM_INTERFACE (src/win16/CMakeLists.txt). Stand-in folders list
# the folders they must not use, and may list the system headers they must
# not include (by the start of the name in <>) and the names they must not
# speak, in code or comment.
function(thermeon_include_wall target)
  cmake_parse_arguments(W "" "LAYER" "MAY_INCLUDE;MAY_NOT_INCLUDE;MAY_NOT_INCLUDE_SYSTEM;MAY_NOT_NAME"
    ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${W_LAYER}/*.h ${CMAKE_SOURCE_DIR}/src/${W_LAYER}/*.cpp)
  get_property(interface GLOBAL PROPERTY WIN16_PROGRAM_INTERFACE)
  string(REPLACE "/" "_" name "${W_LAYER}")
  set(stamp ${CMAKE_BINARY_DIR}/include_walls/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND}
      -DLAYER=${W_LAYER}
      "-DFILES=${files}"
      "-DMAY_INCLUDE=${W_MAY_INCLUDE}"
      "-DMAY_NOT_INCLUDE=${W_MAY_NOT_INCLUDE}"
      "-DMAY_NOT_INCLUDE_SYSTEM=${W_MAY_NOT_INCLUDE_SYSTEM}"
      "-DMAY_NOT_NAME=${W_MAY_NOT_NAME}"
      "-DWIN16_INTERFACE=${interface}"
      -DSRC_DIR=${CMAKE_SOURCE_DIR}/src
      -DSTAMP=${stamp}
      -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking the include walls of src/${W_LAYER}"
    VERBATIM)
  add_custom_target(include_wall_${name} DEPENDS ${stamp})
  add_dependencies(${target} include_wall_${name})
  # Every wall at once, for a check without a build.
  if(NOT TARGET include_walls)
    add_custom_target(include_walls)
  endif()
  add_dependencies(include_walls include_wall_${name})
endfunction()
