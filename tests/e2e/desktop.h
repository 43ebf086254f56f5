// A private X desktop for end-to-end tests: an Xvfb server with a small
// window manager (openbox), and the helpers a test needs to look at it.
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

class Desktop {
 public:
  // True when there is an X virtual frame buffer to run at all.
  static bool Available();

  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Starts the server and the window manager; false (with `error` set) when
  // either does not come up.
  bool Start(QString* error);

  // An environment for programs on this desktop, based on the caller's.
  QProcessEnvironment Environment() const;

  // Runs a tool on this desktop and gives its standard output; an empty
  // result when it fails or takes longer than `timeout_ms`.
  QByteArray Run(const QString& program, const QStringList& args, int timeout_ms = 10000) const;

  // The first visible window whose title is exactly `title`, other than
  // `other_than`, waiting up to `timeout_ms`; 0 when none appears.
  unsigned long FindWindow(const QString& title, int timeout_ms,
                           unsigned long other_than = 0) const;
  // Makes `window` the active one and waits until the window manager says
  // it is, asking again while it is not; false when it never became so
  // within `timeout_ms`. Keys typed after a true go to that window.
  bool Activate(unsigned long window, int timeout_ms) const;
  // The whole screen as the user sees it.
  QImage Screenshot() const;

  // Stops the X server (SIGSTOP) or lets it go on: a stopped server still
  // accepts connections but never answers them.
  void PauseServer(bool paused);

 private:
  bool StartOnce(qint64 timeout_ms, QString* error);

  QString display_;
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QProcess> window_manager_;
};
