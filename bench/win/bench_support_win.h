// What the Windows benchmark programs share: a throw-away program folder, the
// performance counter, and the median and worst of a set of samples.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A fresh folder under the user's temporary folder, removed with its contents afterwards.
class BenchFolder {
  public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Code page 932, with a trailing '\', as ProgramFolders takes it.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Performance-counter ticks, and the milliseconds between two of them.
int64_t CounterNow();
double MillisecondsBetween(int64_t from, int64_t to);

struct Summary {
    double median = 0;
    double worst = 0;
};

Summary Summarize(std::vector<double> samples);

// A path given on the command line: host paths ("/work/...") become Wine's "Z:\work\...".
std::wstring WindowsPathOf(const std::wstring& path);
