// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "common/files.h"

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder as the program writes paths, with a trailing separator.
    std::string Path() const;
    std::string File(const std::string& name) const { return Path() + name; }

  private:
    std::filesystem::path path_;
};

// The file's bytes exactly as on disk; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
