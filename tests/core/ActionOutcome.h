#pragma once
// What one run of an action left, and the rule every run under an injected
// fault must keep: each file the action may change is as it was or as the
// clean run left it, and the user heard which (a completion only when what it
// promises is done, an error whenever the action stopped).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MemoryFiles.h"

struct ActionRun {
  bool completed = false;
  bool errorShown = false;
  bool completionShown = false;
  // Each watched file's contents, "(absent)" when it is not there; may also
  // hold a folder's list of names, to catch a file left behind.
  std::map<std::string, std::string> files;

  void Heard(const ScriptedMessages& messages) {
    for (const auto& box : messages.boxes) {
      errorShown = errorShown || box.kind == BoxKind::Error;
      completionShown = completionShown || box.kind == BoxKind::Completion;
    }
  }
};

// The clean run must complete, say so, and change what it promises.
inline void ExpectCleanRun(const ActionRun& clean, const std::map<std::string, std::string>& before,
                           const std::vector<std::string>& essential) {
  EXPECT_TRUE(clean.completed);
  EXPECT_TRUE(clean.completionShown);
  EXPECT_FALSE(clean.errorShown);
  for (const auto& path : essential) EXPECT_NE(clean.files.at(path), before.at(path)) << path;
}

inline void ExpectAsItWasOrAsIntended(const ActionRun& run, const std::map<std::string, std::string>& before,
                                      const ActionRun& clean, const std::vector<std::string>& essential) {
  for (const auto& [path, state] : run.files)
    EXPECT_TRUE(state == before.at(path) || state == clean.files.at(path)) << path << ": " << state;
  if (run.completed) {
    EXPECT_TRUE(run.completionShown);
    EXPECT_FALSE(run.errorShown);
    for (const auto& path : essential) EXPECT_EQ(run.files.at(path), clean.files.at(path)) << path;
  } else {
    EXPECT_FALSE(run.completionShown);
    EXPECT_TRUE(run.errorShown) << "the user must hear why nothing changed";
    for (const auto& path : essential) EXPECT_EQ(run.files.at(path), before.at(path)) << path;
  }
}
