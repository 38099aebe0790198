// A fresh temporary directory for one test, removed afterwards: the one
// temporary directory of the tests (TempHome makes it the door's home too).
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }  // with a trailing '/'
  std::string operator/(const std::string& name) const { return path_ + name; }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // "" when missing
  bool Exists(const std::string& name) const;
  std::size_t Size(const std::string& name) const;  // 0 when missing
  void MakeDir(const std::string& name) const;

 private:
  std::string path_;
};

// Makes the directory the current one for the lifetime of the object.
class ChangeDir {
 public:
  explicit ChangeDir(const std::string& dir);
  ~ChangeDir();

 private:
  std::string previous_;
};

}  // namespace testsupport
