// Leaks the sanitizer build must not blame on us: fontconfig keeps its
// caches for the life of the process once a Qt widget has drawn text, and
// the D-Bus client library its own once a connection was made.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
