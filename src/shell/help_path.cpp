#include "shell/help_path.h"

char szHelpFileName[129];
