// Program code that includes Qt; it must not compile, as the stand-in keeps
// Qt to itself.
#include <QWidget>

int ProgramIncludesQt() { return 0; }
