// Takes the monitor's requests from the viewer's standard input, which the
// monitor alone holds the other end of, and carries them out.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <string>

namespace helpview {

class HelpWindow;

class RequestChannel : public QObject {
 public:
  RequestChannel(int fd, HelpWindow& window);

 private:
  void ReadRequests();
  void Carry(const std::string& line);
  void Answer(const std::string& line);

  int fd_;
  HelpWindow& window_;
  QSocketNotifier notifier_;
  std::string pending_;    // what has come of a line not yet ended
  bool overlong_ = false;  // dropping a line too long to be a request
};

}  // namespace helpview
