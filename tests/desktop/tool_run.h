// Runs the command-line tools the desktop and package tests check with.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct ToolResult {
  int exit_code = -1;  // -1: did not start or did not finish in time
  QByteArray output;   // standard output and error together
};

inline bool ToolAvailable(const QString& program) {
  return !QStandardPaths::findExecutable(program).isEmpty();
}

inline ToolResult RunTool(const QString& program, const QStringList& args, int timeout_ms = 120000,
                          const QString& directory = {}) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  if (!directory.isEmpty()) process.setWorkingDirectory(directory);
  process.start(program, args);
  ToolResult result;
  if (!process.waitForStarted(10000)) return result;
  if (!process.waitForFinished(timeout_ms)) {
    process.kill();
    process.waitForFinished();
    result.output = process.readAll();
    return result;
  }
  result.output = process.readAll();
  if (process.exitStatus() == QProcess::NormalExit) result.exit_code = process.exitCode();
  return result;
}
