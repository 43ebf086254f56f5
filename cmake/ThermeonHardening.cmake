# The platform's hardening for the optimised builds (Release, RelWithDebInfo,
# MinSizeRel), which are what the package is made from: fortified string and
# memory functions, a stack protector, stack clash and control-flow
# protection, read-only relocations bound at start (relro, bind-now) and
# position-independent executables: what Debian's own packages are built
# with, written here as flags so gcc and clang get the same on any
# distribution. A debug build stays as it is (fortify needs the optimiser),
# and so do the sanitizer and fuzz builds, whose own checks the fortified
# functions would bypass.
#
# THERMEON_HARDENED says whether this build is hardened; the package tests
# check the binaries only then.
option(THERMEON_HARDEN "Build the optimised configurations with the platform's hardening flags" ON)

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(THERMEON_HARDENED OFF)
if(THERMEON_HARDEN AND NOT THERMEON_SANITIZE AND NOT THERMEON_FUZZ)
  # A toolchain that already fortifies (Debian's gcc does not, Ubuntu's
  # does) would warn on every file at a second definition.
  set(candidate_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
    -fstack-clash-protection -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    list(APPEND candidate_flags -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND candidate_flags -mbranch-protection=standard)
  endif()
  # A compiler that does not know a flag would warn on every file. Each is
  # tried optimised (fortify warns without the optimiser) and with those
  # taken before it (-Werror=format-security needs -Wformat).
  set(compile_flags "")
  foreach(flag IN LISTS candidate_flags)
    string(MAKE_C_IDENTIFIER "THERMEON_HAS${flag}" known)
    list(JOIN compile_flags " " CMAKE_REQUIRED_FLAGS)
    string(PREPEND CMAKE_REQUIRED_FLAGS "-O2 ")
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND compile_flags ${flag})
    endif()
  endforeach()
  unset(CMAKE_REQUIRED_FLAGS)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:${compile_flags}>")
  add_link_options("$<${optimised}:-Wl,-z,relro;-Wl,-z,now>")

  # Whether this compiler with this C library checks the printf family
  # (glibc before 2.40 does it for gcc alone): where it does not, the
  # monitor's only fortifiable calls are reads whose sizes the compiler
  # proves safe, and lintian sees no checked function in it.
  set(probe ${CMAKE_BINARY_DIR}/fortify_probe)
  file(WRITE ${probe}/probe.cpp
    "#include <cstdio>\nint probe(int v) { return std::fprintf(stderr, \"%d\", v); }\n")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(fortify_probe_built ${probe}/build SOURCES ${probe}/probe.cpp
    COMPILE_DEFINITIONS -O2 -D_FORTIFY_SOURCE=2 COPY_FILE ${probe}/probe.a)
  unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
  set(THERMEON_PRINTF_FORTIFIED OFF)
  if(fortify_probe_built)
    # gcc calls __fprintf_chk, clang with glibc 2.40 or later __vfprintf_chk.
    file(STRINGS ${probe}/probe.a checked REGEX "printf_chk")
    if(checked)
      set(THERMEON_PRINTF_FORTIFIED ON)
    endif()
  endif()

  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(THERMEON_HARDENED ON)
  endif()
endif()
