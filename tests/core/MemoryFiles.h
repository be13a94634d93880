#pragma once
// Test doubles of the core's seams: files held in memory (Windows rules: names
// compare without regard to case, a folder is not a file) with failures that a
// test switches on, and message boxes answered from a script.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "FileSeam.h"
#include "MessageSeam.h"

class MemoryFiles : public IFiles {
 public:
  struct File {
    std::string bytes;
    bool readOnly = false;
    // A file larger than a test can hold: the size the seam reports for it.
    std::uint64_t apparentSize = 0;
  };

  void Put(const std::string& path, std::string bytes, bool readOnly = false) {
    files_[Key(path)] = File{std::move(bytes), readOnly};
  }
  void PutHuge(const std::string& path, std::uint64_t size) { files_[Key(path)] = File{"", false, size}; }
  void MakeFolder(const std::string& path) { folders_.insert(Key(path)); }
  bool Has(const std::string& path) const { return files_.count(Key(path)) != 0; }
  const File& At(const std::string& path) const { return files_.at(Key(path)); }
  const std::string& Bytes(const std::string& path) const { return At(path).bytes; }

  // Failures a test switches on.
  bool failRead = false;
  bool failReplace = false;
  bool failCopy = false;
  bool failMatch = false;
  bool failRemove = false;  // the file stays, as one in use does
  // The new content went into the file itself, which stopped half-way, and
  // its old bytes could not be put back.
  bool damageReplace = false;

  // Every call, as "Verb path", in order.
  std::vector<std::string> calls;
  int Count(const std::string& verb) const {
    int n = 0;
    for (const auto& call : calls) n += call.compare(0, verb.size() + 1, verb + " ") == 0;
    return n;
  }

  bool Exists(const std::string& path) override {
    calls.push_back("Exists " + path);
    return Has(path);
  }
  bool IsReadOnly(const std::string& path) override {
    calls.push_back("IsReadOnly " + path);
    return Has(path) && At(path).readOnly;
  }
  bool SetArchiveOnly(const std::string& path) override {
    calls.push_back("SetArchiveOnly " + path);
    if (!Has(path)) return false;
    auto& file = files_[Key(path)];
    file.readOnly = false;
    return true;
  }
  bool Copy(const std::string& from, const std::string& to) override {
    calls.push_back("Copy " + from + " -> " + to);
    if (failCopy || !Has(from) || folders_.count(Key(to)) || (Has(to) && At(to).readOnly)) return false;
    files_[Key(to)] = File{Bytes(from)};
    return true;
  }
  // Noted as a copy, "(held)" after it; the held bytes are what is written.
  bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) override {
    calls.push_back("Copy " + from + " -> " + to + " (held)");
    if (failCopy || !Has(from) || folders_.count(Key(to)) || (Has(to) && At(to).readOnly)) return false;
    files_[Key(to)] = File{std::string(bytes)};
    return true;
  }
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override {
    calls.push_back("Read " + path);
    if (!Has(path)) return ReadResult::NotFound;
    if (failRead) return ReadResult::Failed;
    size = At(path).apparentSize ? At(path).apparentSize : Bytes(path).size();
    if (size > limit) return ReadResult::TooLarge;
    bytes = Bytes(path);
    return ReadResult::Ok;
  }
  bool Replace(const std::string& path, std::string_view bytes) override {
    calls.push_back("Replace " + path);
    if (failReplace || folders_.count(Key(path)) || (Has(path) && At(path).readOnly)) return false;
    files_[Key(path)].bytes = std::string(bytes);
    files_.erase(Key(TemporaryPathOf(path)));  // the new content came from there
    return true;
  }
  ReplaceResult ReplaceInPieces(const std::string& path,
                                const std::function<bool(const PutPiece&)>& content) override {
    if (!damageReplace) return IFiles::ReplaceInPieces(path, content);
    calls.push_back("Replace " + path);
    std::string bytes;
    content([&bytes](std::string_view piece) {
      bytes.append(piece);
      return true;
    });
    files_[Key(path)].bytes = bytes.substr(0, bytes.size() / 2);
    return ReplaceResult::MayBeDamaged;
  }
  bool Remove(const std::string& path) override {
    calls.push_back("Remove " + path);
    // Windows deletes no read-only file.
    if (failRemove || (Has(path) && At(path).readOnly)) return !Has(path);
    files_.erase(Key(path));
    return true;
  }
  Presence Look(const std::string& path) override {
    calls.push_back("Look " + path);
    return Has(path) ? Presence::File : Presence::None;
  }
  bool CanRead(const std::string& path) override {
    calls.push_back("CanRead " + path);
    return Has(path) && !failRead;
  }
  // Only "folder\*.ext" patterns, which is all the tool forms.
  MatchResult AnyMatch(const std::string& pattern) override {
    calls.push_back("AnyMatch " + pattern);
    if (failMatch) return MatchResult::Failed;
    const auto cut = pattern.rfind('\\');
    const std::string folder = Key(pattern.substr(0, cut));
    const std::string ending = Key(pattern.substr(cut + 2));  // after "\*"
    for (const auto& [path, file] : files_) {
      const auto slash = path.rfind('\\');
      if (path.compare(0, slash, folder) == 0 && slash == folder.size() && path.size() >= ending.size() &&
          path.compare(path.size() - ending.size(), ending.size(), ending) == 0)
        return MatchResult::Found;
    }
    return MatchResult::NoneFound;
  }

 private:
  static std::string Key(const std::string& path) {
    std::string key(path);
    for (char& c : key) c = FoldAscii(c);
    return key;
  }
  std::map<std::string, File> files_;
  std::set<std::string> folders_;
};

// Answers questions from a script (Yes when it runs out, unless told otherwise)
// and records every box.
class ScriptedMessages : public IMessages {
 public:
  struct Box {
    BoxKind kind;
    const Bilingual* text;
    const Bilingual* caption;
    std::string argument;
    std::string second = {};  // a two-path box's second path
  };
  using IMessages::Show;

  std::deque<int> answers;
  int defaultAnswer = kAnswerYes;
  std::vector<Box> boxes;

  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) override {
    return Record(Box{kind, &text, &caption, std::string(argument)});
  }
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view first,
           std::string_view second) override {
    return Record(Box{kind, &text, &caption, std::string(first), std::string(second)});
  }
  // The boxes' texts, for comparisons that show what was seen.
  std::vector<const Bilingual*> Texts() const {
    std::vector<const Bilingual*> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

 private:
  // A question or a warning that asks takes the next answer; any other box is just seen.
  int Record(Box box) {
    boxes.push_back(std::move(box));
    if (!TakesAnswer(boxes.back().kind)) return 1;  // IDOK
    if (answers.empty()) return defaultAnswer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

constexpr int kAnswerNo = 7;  // IDNO
