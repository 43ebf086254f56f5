# Configures a fresh tree with CMake's default generator on Unix (Make, not
# the Ninja scripts/bootstrap.sh uses) and builds every include wall (cmake -P).
#
#   -DSOURCE_DIR=<the project>  -DBINARY_DIR=<a folder to build in>

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${BINARY_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G "Unix Makefiles"
    -DTHERMEON_TESTS=OFF -DTHERMEON_BENCH=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with Unix Makefiles failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build "${BINARY_DIR}" --target include_walls
  RESULT_VARIABLE built)
file(REMOVE_RECURSE "${BINARY_DIR}")
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the include walls do not build with Unix Makefiles")
endif()
