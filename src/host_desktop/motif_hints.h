// The Motif window manager hints (_MOTIF_WM_HINTS on X11), as the Motif
// toolkit defines them: which functions and decorations a frame asks of
// the window manager. Internal to the host desktop.
#pragma once

#include <cstdint>

namespace host_desktop::motif {

// Which of the fields that follow the hints give.
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;

// Functions; kFunctionAll inverts the others.
constexpr uint32_t kFunctionAll = 1u << 0;
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kFunctionMinimize = 1u << 3;
constexpr uint32_t kFunctionMaximize = 1u << 4;
constexpr uint32_t kFunctionClose = 1u << 5;

// Decorations; kDecorAll inverts the others.
constexpr uint32_t kDecorAll = 1u << 0;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorResizeHandle = 1u << 2;
constexpr uint32_t kDecorTitle = 1u << 3;
constexpr uint32_t kDecorMenu = 1u << 4;
constexpr uint32_t kDecorMinimize = 1u << 5;
constexpr uint32_t kDecorMaximize = 1u << 6;

}  // namespace host_desktop::motif
