// Declarations of this service are added here as the program needs them.
#pragma once

#include "win16/types.h"
