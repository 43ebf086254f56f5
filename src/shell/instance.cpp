/*
 * Defines the shared instance handle, null until InitInstance stores it.
 */
#include "shell/instance.h"

HINSTANCE hInst;
