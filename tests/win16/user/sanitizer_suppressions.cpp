// Leaks the sanitizer build must not blame on us: fontconfig keeps its
// caches for the life of the process once a Qt widget has drawn text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
