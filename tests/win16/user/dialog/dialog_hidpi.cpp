// Runs the fit tests at twice the scale: set before main(), so before the
// Qt application exists.
#include <cstdlib>

namespace {
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;
}
