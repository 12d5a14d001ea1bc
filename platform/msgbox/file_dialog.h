#pragma once
// The file-open dialog through one interface, so that tests choose the file by script.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tsst {

struct FileOpenRequest {
  std::string filter;         // "description|pattern;pattern"
  std::string title;
  std::string initialFolder;  // a Windows path text (or a Linux path)
  // The save dialog (SaveFileDialog): the name it offers; it asks before an existing file is
  // overwritten.
  std::string fileName{};
  bool save = false;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's path; nullopt when the operator cancelled.
  virtual std::optional<std::string> open(const FileOpenRequest& request) = 0;
};

// Shows the modal open dialog in the folder asked for (mapped under TSST_HOME) and returns the
// file chosen (a Linux path), or nullopt when cancelled.
std::optional<std::string> OpenFileDialog(const FileOpenRequest& request);

// The modal save dialog: as OpenFileDialog, the request's fileName offered, the file chosen
// need not exist.
std::optional<std::string> SaveFileDialog(FileOpenRequest request);

// Installs the dialogs in force (nullptr: the real Qt dialog). The caller keeps ownership.
void setFileDialogs(FileDialogs* dialogs);

// Test dialogs: every request is recorded; each is answered from a queue (a path, or nullopt
// for a cancel), and when the queue is empty the dialog is cancelled.
class ScriptedFileDialogs : public FileDialogs {
 public:
  ScriptedFileDialogs();
  ~ScriptedFileDialogs() override;
  std::optional<std::string> open(const FileOpenRequest& request) override;
  void choose(const std::string& path) { answers_.push_back(path); }
  void cancel() { answers_.push_back(std::nullopt); }
  const std::vector<FileOpenRequest>& shown() const { return shown_; }

 private:
  std::deque<std::optional<std::string>> answers_;
  std::vector<FileOpenRequest> shown_;
  FileDialogs* previous_;
};

}  // namespace tsst
