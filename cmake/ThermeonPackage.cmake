# The Debian package: `cpack -G DEB` in the build tree. Its dependencies
# are computed from the installed binaries by dpkg-shlibdeps, never listed
# by hand, so they follow whatever the monitor, its sound modules and the
# help viewer link.
set(CPACK_PACKAGE_NAME thermeon)
set(CPACK_PACKAGE_VENDOR "Thermeon! developers")
set(CPACK_PACKAGE_CONTACT "Thermeon! developers <developers@thermeon.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "processor temperature monitor with a two-level alarm")
set(CPACK_PACKAGE_DESCRIPTION
  "Thermeon! is a small desktop monitor for the temperature of a PC's processor.\n"
  "It reads a thermistor on the processor through the joystick port, or the\n"
  "processor's own temperature sensor when there is no such hardware, and\n"
  "shows the temperature in degrees Fahrenheit on a dot-matrix readout. A\n"
  "two-level alarm warns with a chime, sounds an alarm and can bring the\n"
  "window forward.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# Everything a plain install puts in place, and Debian's own files (the
# copyright, the changelog, lintian's override), in one package.
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://thermeon.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# The sound modules in the private folder draw CPack's ldconfig scripts.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_without_ldconfig.cmake)
include(CPack)
