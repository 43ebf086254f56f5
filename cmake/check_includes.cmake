# Checks the #include lines of one layer (cmake -P).
#
#   -DLAYER=<folder under src>   the layer, e.g. display or win16/gdi
#   -DFILES=<a;b;...>            its sources and headers
#   -DMAY_INCLUDE=<a;b;...>      program layers: the other layers it may use,
#                                and res for the resource script's ids header
#   -DWIN16_INTERFACE=<a;b;...>  program layers: the stand-in's headers they
#                                may include
#   -DMAY_NOT_INCLUDE=<a;b;...>  stand-in folders: folders it must not use
#   -DMAY_NOT_INCLUDE_SYSTEM=<a;b;...>  stand-in folders: the starts of system
#                                headers it must not include (xcb/ for <xcb/xcb.h>)
#   -DMAY_NOT_NAME=<a;b;...>     stand-in folders: regular expressions for
#                                names no line of it may hold, comments too
#   -DSRC_DIR=<folder>           the source tree's src/, against which every
#                                quoted include is resolved
#   -DSTAMP=<file>               written when every line passes
#
# In a program layer a quoted include must name a header of the layer
# itself, of a layer it may use, or of the stand-in's interface for the
# program; an angle include must be a header of the C++ standard library,
# as the program reaches the desktop, the devices and the files only through
# the stand-in. Qt is kept out by the stand-in linking it privately; this
# catches what a link cannot, the system's own headers (<unistd.h>,
# <sys/...>, <linux/...>).
#
# A quoted include that names a file beside the including one ("x.h",
# "../user/window.h") is first resolved to its path under src/, so a
# relative path cannot step over a wall. Outside src/ a program layer may
# name only the header of ids that it shares with the resource script, as
# "res/<name>.h", and only where MAY_INCLUDE lists res.

cmake_minimum_required(VERSION 3.25)

set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib
  cstring ctime cuchar cwchar cwctype deque exception execution filesystem format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new
  numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
  semaphore set shared_mutex source_location span sstream stack stdexcept stop_token
  streambuf string string_view syncstream system_error thread tuple type_traits
  typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version)

string(REGEX MATCH "^win16(/|$)" in_stand_in "${LAYER}")

set(faults "")
foreach(file IN LISTS FILES)
  foreach(name IN LISTS MAY_NOT_NAME)
    file(STRINGS "${file}" named REGEX "${name}")
    if(named)
      string(REGEX MATCH "${name}" spoken "${named}")
      list(APPEND faults "${file}: names ${spoken}, which only src/host_desktop may speak")
    endif()
  endforeach()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      set(header "${CMAKE_MATCH_1}")
      if(NOT in_stand_in AND NOT header IN_LIST standard_headers)
        list(APPEND faults "${file}: <${header}> is not a C++ standard header, and the program reaches the system only through src/win16")
      endif()
      foreach(forbidden IN LISTS MAY_NOT_INCLUDE_SYSTEM)
        if(header MATCHES "^${forbidden}")
          list(APPEND faults "${file}: <${header}>: src/${LAYER} may not include ${forbidden}, only src/host_desktop may")
        endif()
      endforeach()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      # The compiler looks beside the including file first.
      cmake_path(GET file PARENT_PATH beside)
      cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${beside}" NORMALIZE OUTPUT_VARIABLE near)
      if(EXISTS "${near}" OR header MATCHES "^\\.")
        cmake_path(IS_PREFIX SRC_DIR "${near}" NORMALIZE under_src)
        if(NOT under_src)
          list(APPEND faults "${file}: \"${header}\" is outside src/")
          continue()
        endif()
        cmake_path(RELATIVE_PATH near BASE_DIRECTORY "${SRC_DIR}" OUTPUT_VARIABLE header)
      endif()
      string(REGEX REPLACE "/.*" "" folder "${header}")
      string(REGEX REPLACE "^win16/" "" inside "${header}")
      if(in_stand_in)
        foreach(forbidden IN LISTS MAY_NOT_INCLUDE)
          if(header MATCHES "^${forbidden}/")
            set(where "src/${forbidden}")
            if(forbidden STREQUAL "res")
              set(where "the resource script's res/")
            endif()
            list(APPEND faults "${file}: \"${header}\": src/${LAYER} may not include ${where}")
          endif()
        endforeach()
      elseif(folder STREQUAL "res")
        if(NOT "res" IN_LIST MAY_INCLUDE)
          list(APPEND faults "${file}: \"${header}\": src/${LAYER} may not include the resource script's res/")
        elseif(NOT header MATCHES "^res/[A-Za-z0-9_]+\\.h$")
          list(APPEND faults "${file}: \"${header}\" is not a header of res/")
        endif()
      elseif(NOT folder STREQUAL LAYER AND NOT folder IN_LIST MAY_INCLUDE)
        list(APPEND faults "${file}: \"${header}\": src/${LAYER} may not include src/${folder}")
      elseif(folder STREQUAL "win16" AND NOT inside IN_LIST WIN16_INTERFACE)
        list(APPEND faults "${file}: \"${header}\" is inside the stand-in, not in its interface for the program (WIN16_PROGRAM_INTERFACE)")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " report)
  message(FATAL_ERROR "include walls of src/${LAYER}:\n  ${report}")
endif()
# Make, unlike Ninja, makes no folder for a command's output.
cmake_path(GET STAMP PARENT_PATH stamp_dir)
file(MAKE_DIRECTORY "${stamp_dir}")
file(TOUCH "${STAMP}")
