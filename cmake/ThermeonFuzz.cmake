# thermeon_fuzz_target(name SOURCES ... LIBS ...)
# With THERMEON_FUZZ (clang) this is a libFuzzer binary; otherwise it is a
# replay program that feeds each file of its seed folder to the same entry
# point, registered as a test so every build exercises it.
function(thermeon_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  if(THERMEON_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${name}_replay
             COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name})
  endif()
endfunction()
