// The one way the resource compiler fails: a reason tied to a line of the
// script or of a file it includes, printed as "file:line: reason".
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

class ScriptError : public std::runtime_error {
 public:
  // `file`: an included file's name relative to the script's folder; empty
  // for the script itself.
  ScriptError(int line, const std::string& reason, std::string file = {})
      : std::runtime_error(reason), line_(line), file_(std::move(file)) {}
  int line() const { return line_; }
  const std::string& file() const { return file_; }

 private:
  int line_;
  std::string file_;
};

}  // namespace rc
