#include "helpview/request_channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

#include "helpview/help_request.h"
#include "helpview/help_window.h"

namespace helpview {

RequestChannel::RequestChannel(int fd, HelpWindow& window)
    : fd_(fd), window_(window), notifier_(fd, QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, &RequestChannel::ReadRequests);
}

void RequestChannel::ReadRequests() {
  char chunk[4096];
  const ssize_t n = read(fd_, chunk, sizeof chunk);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The monitor has gone without a word: help that is open stays open,
    // as the user may still be reading it.
    notifier_.setEnabled(false);
    if (!window_.Showing()) QCoreApplication::quit();
    return;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (chunk[i] != '\n') {
      if (pending_.size() < kMaxRequestBytes) {
        pending_.push_back(chunk[i]);
      } else {
        overlong_ = true;
      }
      continue;
    }
    if (overlong_) {
      Answer(std::string(kRefusedAnswer) + "\n");
    } else {
      Carry(pending_);
    }
    pending_.clear();
    overlong_ = false;
  }
}

// Every line is answered once it has been carried out, so the monitor can
// tell a viewer that has stopped from one that is busy for a moment.
void RequestChannel::Carry(const std::string& line) {
  const std::optional<HelpRequest> request = ParseRequest(line);
  if (!request) return Answer(std::string(kRefusedAnswer) + "\n");
  switch (request->kind) {
    case HelpRequest::Kind::kShow:
      window_.Open(request->path, request->context, request->owner, request->owner_frame);
      Answer(std::string(kShownAnswer) + "\n");
      break;
    case HelpRequest::Kind::kQuit:
      QCoreApplication::quit();
      break;
    case HelpRequest::Kind::kDescribe:
      Answer(window_.Describe() + "\n");
      break;
  }
}

// Only a socket can be answered on; a viewer reading a pipe or a terminal
// says nothing, and a monitor gone meanwhile is no reason to die.
void RequestChannel::Answer(const std::string& line) {
  (void)send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace helpview
