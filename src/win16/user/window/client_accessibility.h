// What screen readers find of a window's client area (screen_reader.h):
// a picture named and described by the words the program gives, and
// under it the newest alert, a notification. The names live here, as the program gave
// them; Qt reads them only when a screen reader asks. Internal to USER.
#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <string>

namespace win16 {

class ClientAccessibility {
 public:
  explicit ClientAccessibility(QWidget* client);
  ~ClientAccessibility();
  ClientAccessibility(const ClientAccessibility&) = delete;
  ClientAccessibility& operator=(const ClientAccessibility&) = delete;

  // Takes `words` as the client area's name and announces the change; the
  // same words again allocate nothing and announce nothing.
  void SetName(const char* words);
  const std::string& name() const { return name_; }

  // Takes `words` as the client area's description and tooltip, and
  // announces a change.
  void SetDescription(const char* words);
  const std::string& description() const { return description_; }

  // Shows the alert under the client area in place of the one before, and
  // announces it as a notification that appears.
  void Announce(const char* summary, const char* body);
  // The alert's interface; null before the first alert.
  QAccessibleInterface* Alert() const;

 private:
  QWidget* client_;
  std::string name_;
  std::string description_;
  QAccessible::Id alert_ = 0;  // in Qt's cache of interfaces; 0 for none
};

}  // namespace win16
