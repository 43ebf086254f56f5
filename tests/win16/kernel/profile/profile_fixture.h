// Each test gets its own configuration home, so the profile services' folder
// is fresh and private to it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_dir.h"

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_HOME");
    if (old != nullptr) saved_config_home_ = old;
    setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_config_home_) setenv("XDG_CONFIG_HOME", saved_config_home_->c_str(), 1);
  }

  const std::filesystem::path& Home() const { return home_.path(); }
  std::filesystem::path Folder() const { return home_.path() / "thermeon"; }
  std::filesystem::path IniPath() const { return Folder() / "alarm.ini"; }

  static std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // Files in the folder other than alarm.ini: a temporary one left behind.
  std::size_t OtherFilesInFolder() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) {
      if (e.path().filename() != "alarm.ini") ++n;
    }
    return n;
  }

 private:
  TempDir home_;
  std::optional<std::string> saved_config_home_;
};
