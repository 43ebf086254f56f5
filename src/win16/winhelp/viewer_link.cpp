// The requests to the viewer and its answers. The viewer answers every
// request but quit once it has carried it out; a viewer that leaves one
// unanswered too long (stopped, or hung) is ended and a fresh one given the
// newest topic asked for. All of it runs from the event loop: nothing here
// waits for the viewer.
#include "win16/winhelp/viewer_link.h"

#include <poll.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <string>
#include <utility>

#include "win16/kernel/kernel.h"
#include "win16/winhelp/viewer_process.h"

namespace win16::winhelp {

namespace {

constexpr char kViewerName[] = "thermeon-help";
constexpr int kPathBytes = 4097;
// How long a viewer may take to answer: a running one carries out a request
// in a few milliseconds; one just started has its own start-up to make.
constexpr int kAnswerMs = 1500;
constexpr int kFirstAnswerMs = 5000;

struct Link {
  ViewerProcess process;
  int unanswered = 0;         // lines sent whose answer has not come
  bool has_answered = false;  // this viewer has answered at least once
  bool replacement = false;   // started in place of one that stopped answering
  std::string newest_show;    // the last topic asked of it, for a replacement
  std::string answer;         // what has come of an answer not yet ended
  QPointer<QSocketNotifier> answers;
};

Link& Current() {
  static Link link;
  return link;
}

void OnDeadline();

// Runs while the viewer owes an answer; one for every viewer in turn, as
// it may be stopped from inside its own signal. Null without an event loop.
QTimer* Deadline() {
  static QPointer<QTimer> deadline;
  if (deadline == nullptr && QCoreApplication::instance() != nullptr) {
    deadline = new QTimer(QCoreApplication::instance());
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, deadline, [] { OnDeadline(); });
  }
  return deadline;
}

std::string& ChosenViewerPath() {
  static std::string path;
  return path;
}

struct Patience {
  int answer_ms = kAnswerMs;
  int first_answer_ms = kFirstAnswerMs;
};

Patience& ChosenPatience() {
  static Patience patience;
  return patience;
}

void Release(Link& link, bool end_it) {
  delete link.answers;  // never from its own signal: see OnAnswers
  if (QTimer* deadline = Deadline()) deadline->stop();
  ReleaseViewerProcess(link.process, end_it);
  link = Link{};
}

// Takes the answers that have come, each one line; true when `described`
// was given the line of the last answer owed.
bool TakeAnswers(Link& link, std::string* described = nullptr) {
  char chunk[1024];
  for (;;) {
    const ssize_t n = recv(link.process.channel, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] != '\n') {
        if (link.answer.size() < 4096) link.answer.push_back(chunk[i]);
        continue;
      }
      link.has_answered = true;
      if (link.unanswered > 0) --link.unanswered;
      if (link.unanswered == 0 && described != nullptr) {
        *described = link.answer;
        link.answer.clear();
        return true;
      }
      link.answer.clear();
    }
  }
}

// The deadline runs while any answer is owed, from the first request that
// found none owed, or from the last answer.
void Watch(const Link& link) {
  QTimer* deadline = Deadline();
  if (deadline == nullptr) return;
  if (link.unanswered == 0) {
    deadline->stop();
  } else if (!deadline->isActive()) {
    deadline->start(link.has_answered ? ChosenPatience().answer_ms
                                      : ChosenPatience().first_answer_ms);
  }
}

void OnAnswers() {
  Link& link = Current();
  const int owed = link.unanswered;
  TakeAnswers(link);
  if (!ViewerProcessAlive(link.process)) {
    // Gone: the next request starts another. Its notifier is let go from
    // the loop, as this runs inside its signal.
    link.answers->setEnabled(false);
    link.answers->deleteLater();
    link.answers = nullptr;
    Release(link, false);
    return;
  }
  if (link.unanswered < owed) {
    Deadline()->stop();        // it is getting on: the time starts again
    link.replacement = false;  // and it works
  }
  Watch(link);
}

bool Start(Link& link) {
  if (!StartViewerProcess(ViewerPath(), link.process)) return false;
  if (QCoreApplication::instance() != nullptr) {
    link.answers = new QSocketNotifier(link.process.channel, QSocketNotifier::Read,
                                       QCoreApplication::instance());
    QObject::connect(link.answers, &QSocketNotifier::activated, link.answers, [] { OnAnswers(); });
  }
  return true;
}

// False when the line did not go whole, and the viewer is let go: one that
// has gone is released; one that has left the socket's whole buffer of
// requests unread (or let a line through only in part) has stopped
// reading, so it is ended rather than waited for.
bool Send(Link& link, const std::string& line) {
  ssize_t n;
  do {
    n = send(link.process.channel, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(line.size())) return true;
  Release(link, n >= 0 || errno == EAGAIN);
  return false;
}

// Sends a line the viewer answers.
bool Ask(Link& link, const std::string& line) {
  if (!Send(link, line)) return false;
  ++link.unanswered;
  if (line.rfind("show ", 0) == 0) link.newest_show = line;
  Watch(link);
  return true;
}

// A viewer that owes an answer past its time is stopped or hung: it is
// ended, and the topic last asked of it goes to a fresh one. A fresh one
// that does not answer either is ended and not replaced, so a viewer that
// cannot work costs nothing until help is asked for again.
void OnDeadline() {
  Link& link = Current();
  if (link.unanswered == 0) return;
  const bool replace = !link.replacement && !link.newest_show.empty();
  const std::string topic = link.newest_show;
  Release(link, true);
  if (!replace || !Start(link)) return;
  link.replacement = true;
  if (!Ask(link, topic)) Release(link, true);
}

}  // namespace

std::string ViewerPath() {
  if (!ChosenViewerPath().empty()) return ChosenViewerPath();
  char module[kPathBytes];
  const std::string executable(module, GetModuleFileName(nullptr, module, sizeof module));
  const size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return {};
  return executable.substr(0, slash + 1) + kViewerName;
}

bool SendToViewer(const std::string& line) {
  Link& link = Current();
  if (!ViewerProcessAlive(link.process)) {
    Release(link, false);
    if (!Start(link)) return false;
  }
  if (Ask(link, line)) return true;
  // It went, or stopped reading, between the look and the send: one fresh
  // viewer, once.
  if (!Start(link)) return false;
  return Ask(link, line);
}

bool SendAndRelease(const std::string& line) {
  Link& link = Current();
  if (!ViewerProcessAlive(link.process)) {
    Release(link, false);
    return true;
  }
  const bool sent = Send(link, line);
  Release(link, false);
  return sent;
}

void ChooseViewer(std::string path) { ChosenViewerPath() = std::move(path); }

void ChoosePatience(int answer_ms, int first_answer_ms) {
  ChosenPatience() = {answer_ms > 0 ? answer_ms : kAnswerMs,
                      first_answer_ms > 0 ? first_answer_ms : kFirstAnswerMs};
}

int ViewerPid() {
  const Link& link = Current();
  return ViewerProcessAlive(link.process) ? link.process.pid : 0;
}

std::string AskViewerToDescribe(int timeout_ms) {
  Link& link = Current();
  if (!ViewerProcessAlive(link.process) || !Ask(link, "describe\n")) return {};
  std::string described;
  for (;;) {
    pollfd p{link.process.channel, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return {};
    if (TakeAnswers(link, &described)) break;
    if (!ViewerProcessAlive(link.process)) return {};
  }
  Watch(link);
  return described;
}

}  // namespace win16::winhelp
