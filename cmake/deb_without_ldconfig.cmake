# Run by cpack after the Debian package is built (CPACK_POST_BUILD_SCRIPTS).
# CPack gives any package with a shared object under /usr/lib/* postinst and
# postrm scripts that run ldconfig. The monitor's sound modules there are
# private, loaded by path and never looked up through ldconfig's cache, and
# Debian runs ldconfig from a trigger for real libraries anyway: the scripts
# are taken out again and the package is rebuilt from the same tree.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    if(EXISTS "${tree}/DEBIAN/${script}")
      file(STRINGS "${tree}/DEBIAN/${script}" commands REGEX "^[ \t]*[a-z]")
      # CPack's script: set -e, the ldconfig call in its if, and nothing else.
      if(commands MATCHES "ldconfig" AND NOT commands MATCHES "exec|rm |mv |cp |update-")
        file(REMOVE "${tree}/DEBIAN/${script}")
      endif()
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
