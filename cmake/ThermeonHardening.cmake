# The platform's hardening for the optimised builds (Release, RelWithDebInfo,
# MinSizeRel), which are what the package is made from: fortified string and
# memory functions, a stack protector, read-only relocations bound at start
# (relro, bind-now) and position-independent executables. Where there is
# dpkg-buildflags (Debian and its kin) its flags with every hardening feature
# on are taken, so the monitor is built as the distribution builds its own
# programs; elsewhere the same flags are set here. A debug build stays as it
# is (fortify needs the optimiser), and so do the sanitizer and fuzz builds,
# whose own checks the fortified functions would bypass.
option(THERMEON_HARDEN "Build the optimised configurations with the platform's hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Only what hardens: dpkg-buildflags also gives optimisation, debug and
# path-mapping flags, which the build type and CMake decide here.
set(THERMEON_HARDENING_FLAG_PATTERN
  "^(-[DU]_FORTIFY_SOURCE|-fstack-protector|-fstack-clash-protection|-fcf-protection|-mbranch-protection=|-Wformat|-Werror=format-security|-Wl,-z,)")

# The flags dpkg-buildflags gives for `kind` (CPPFLAGS, CXXFLAGS, LDFLAGS)
# with every hardening feature on, in `out`; empty without the tool.
function(thermeon_dpkg_hardening kind out)
  set(flags "")
  if(THERMEON_DPKG_BUILDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${THERMEON_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0)
      separate_arguments(all UNIX_COMMAND "${text}")
      foreach(flag IN LISTS all)
        if(flag MATCHES "${THERMEON_HARDENING_FLAG_PATTERN}")
          list(APPEND flags ${flag})
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(THERMEON_HARDEN AND NOT THERMEON_SANITIZE AND NOT THERMEON_FUZZ)
  find_program(THERMEON_DPKG_BUILDFLAGS dpkg-buildflags)
  thermeon_dpkg_hardening(CPPFLAGS cpp_flags)
  thermeon_dpkg_hardening(CXXFLAGS cxx_flags)
  thermeon_dpkg_hardening(LDFLAGS link_flags)
  if(NOT cpp_flags AND NOT cxx_flags AND NOT link_flags)
    set(cpp_flags -D_FORTIFY_SOURCE=2)
    set(cxx_flags -fstack-protector-strong -fstack-clash-protection -Wformat
      -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
      list(APPEND cxx_flags -fcf-protection)
    endif()
    set(link_flags -Wl,-z,relro -Wl,-z,now)
  endif()
  # A compiler that does not know a flag would warn on every file. Each is
  # tried with those taken before it (-Werror=format-security needs -Wformat).
  set(compile_flags "")
  foreach(flag IN LISTS cpp_flags cxx_flags)
    string(MAKE_C_IDENTIFIER "THERMEON_HAS${flag}" known)
    list(JOIN compile_flags " " CMAKE_REQUIRED_FLAGS)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND compile_flags ${flag})
    endif()
  endforeach()
  unset(CMAKE_REQUIRED_FLAGS)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:${compile_flags}>")
  add_link_options("$<${optimised}:${link_flags}>")

  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
