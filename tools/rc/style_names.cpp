/*
 * Maps style names to their bits through one flat table, searched from the top with exact case.
 * The reader's style terms come here for names the script has not #defined, and turn nullopt into
 * an "unknown style" error.
 */
#include "style_names.h"

namespace rc {

namespace {

struct StyleName {
  std::string_view name;
  uint32_t value;
};

// Values are unique only within a family: WS_GROUP and WS_MINIMIZEBOX are both 0x00020000,
// WS_TABSTOP and WS_MAXIMIZEBOX both 0x00010000. WS_CAPTION is WS_BORDER and WS_DLGFRAME together,
// so "NOT WS_BORDER" leaves 0x00400000 of it. The low button and static types are numbers and not
// flags: BS_DEFPUSHBUTTON | BS_CHECKBOX gives 3, which is BS_AUTOCHECKBOX.
constexpr StyleName kStyles[] = {
    // Windows.
    {"WS_OVERLAPPED", 0x00000000u},
    {"WS_POPUP", kWsPopup},
    {"WS_CHILD", kWsChild},
    {"WS_MINIMIZE", 0x20000000u},
    {"WS_VISIBLE", kWsVisible},
    {"WS_DISABLED", 0x08000000u},
    {"WS_CLIPSIBLINGS", 0x04000000u},
    {"WS_CLIPCHILDREN", 0x02000000u},
    {"WS_MAXIMIZE", 0x01000000u},
    {"WS_CAPTION", kWsCaption},
    {"WS_BORDER", kWsBorder},
    {"WS_DLGFRAME", 0x00400000u},
    {"WS_VSCROLL", kWsVScroll},
    {"WS_HSCROLL", 0x00100000u},
    {"WS_SYSMENU", kWsSysMenu},
    {"WS_THICKFRAME", 0x00040000u},
    {"WS_GROUP", kWsGroup},
    {"WS_TABSTOP", kWsTabStop},
    {"WS_MINIMIZEBOX", 0x00020000u},
    {"WS_MAXIMIZEBOX", 0x00010000u},
    // Dialogs.
    {"DS_ABSALIGN", 0x0001u},
    {"DS_SYSMODAL", 0x0002u},
    {"DS_LOCALEDIT", 0x0020u},
    {"DS_SETFONT", kDsSetFont},
    {"DS_MODALFRAME", 0x0080u},
    {"DS_NOIDLEMSG", 0x0100u},
    // Buttons.
    {"BS_PUSHBUTTON", 0x0u},
    {"BS_DEFPUSHBUTTON", 0x1u},
    {"BS_CHECKBOX", 0x2u},
    {"BS_AUTOCHECKBOX", 0x3u},
    {"BS_RADIOBUTTON", 0x4u},
    {"BS_3STATE", 0x5u},
    {"BS_AUTO3STATE", 0x6u},
    {"BS_GROUPBOX", 0x7u},
    {"BS_AUTORADIOBUTTON", 0x9u},
    {"BS_OWNERDRAW", 0xBu},
    {"BS_LEFTTEXT", 0x20u},
    // Static controls.
    {"SS_LEFT", 0x0u},
    {"SS_CENTER", 0x1u},
    {"SS_RIGHT", 0x2u},
    {"SS_ICON", 0x3u},
    {"SS_BLACKRECT", 0x4u},
    {"SS_GRAYRECT", 0x5u},
    {"SS_WHITERECT", 0x6u},
    {"SS_BLACKFRAME", 0x7u},
    {"SS_GRAYFRAME", 0x8u},
    {"SS_WHITEFRAME", 0x9u},
    {"SS_SIMPLE", 0xBu},
    {"SS_LEFTNOWORDWRAP", 0xCu},
    {"SS_NOPREFIX", 0x80u},
    // Edit controls.
    {"ES_LEFT", 0x0u},
    {"ES_CENTER", 0x1u},
    {"ES_RIGHT", 0x2u},
    {"ES_MULTILINE", 0x4u},
    {"ES_UPPERCASE", 0x8u},
    {"ES_LOWERCASE", 0x10u},
    {"ES_PASSWORD", 0x20u},
    {"ES_AUTOVSCROLL", 0x40u},
    {"ES_AUTOHSCROLL", 0x80u},
    {"ES_NOHIDESEL", 0x100u},
    {"ES_OEMCONVERT", 0x400u},
    {"ES_READONLY", 0x800u},
};

}  // namespace

// Names such as WS_OVERLAPPED have the value 0, so callers must test the optional and not the
// number.
std::optional<uint32_t> StyleValue(std::string_view name) {
  for (const StyleName& style : kStyles) {
    if (style.name == name) return style.value;
  }
  return std::nullopt;
}

}  // namespace rc
