// The kinds of dialog control the dialog manager makes, shared by it and
// the tests' view of dialogs. Free of Qt.
#pragma once

namespace win16 {

enum class ControlKind {
  kPushButton,
  kDefPushButton,
  kCheckBox,
  kAutoCheckBox,
  kRadioButton,
  kAutoRadioButton,
  kGroupBox,
  kEdit,
  kStaticLeft,
  kStaticCenter,
  kStaticRight,
  kIcon,
};

}  // namespace win16
