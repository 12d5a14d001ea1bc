#pragma once
// Opening a document with the desktop's own viewer (what the system's "open" verb did), through
// one interface so that tests record what would have been opened. A document that cannot be
// opened is told to the caller, whose screen names it to the operator.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsst::ui {

enum class DocumentFailure {
  Missing,       // no file at the document's path
  NoOpener,      // the desktop's opener is not installed, or did not start
  OpenerFailed,  // the opener ended with a failure: no viewer took the document
};

// Told at most once, on the loop, when the document could not be opened; a failure found
// before anything starts is told before OpenDocument returns.
using DocumentFailed = std::function<void(DocumentFailure)>;

class DocumentLauncher {
 public:
  virtual ~DocumentLauncher() = default;
  virtual void open(const std::filesystem::path& document, DocumentFailed failed) = 0;
};

// Opens a document with the desktop's viewer (or the launcher in force).
void OpenDocument(const std::filesystem::path& document, DocumentFailed failed = {});

// What the operator is told when a document could not be opened: its name, its path in the
// station's form, and why.
std::string DocumentFailureText(const std::filesystem::path& document, DocumentFailure failure);

// Installs the launcher in force (nullptr: the desktop's). The caller keeps ownership.
void setDocumentLauncher(DocumentLauncher* launcher);

// Where the desktop's launcher keeps what the openers and their viewers print: TSST_HOME/viewer.log.
std::filesystem::path viewerLog();

// The desktop's launcher: the opener (a program name found on PATH, or a path) started directly,
// without a shell, with the document as its one argument, its output added to viewerLog().
// Without a desktop environment xdg-open stays until its viewer is closed, so its end is
// watched, never waited for; an end with a failure code (or by a signal) is told as OpenerFailed.
class DesktopDocumentLauncher : public DocumentLauncher {
 public:
  explicit DesktopDocumentLauncher(std::string opener = "xdg-open");
  void open(const std::filesystem::path& document, DocumentFailed failed) override;
  // Openers started that have not ended yet.
  int running() const { return *running_; }

 private:
  std::string opener_;
  std::shared_ptr<int> running_ = std::make_shared<int>(0);
};

// A launcher that only records what it was asked to open (tests); with failWith set it tells
// that failure for every document.
class RecordingDocumentLauncher : public DocumentLauncher {
 public:
  RecordingDocumentLauncher() { setDocumentLauncher(this); }
  ~RecordingDocumentLauncher() override { setDocumentLauncher(nullptr); }
  void open(const std::filesystem::path& document, DocumentFailed failed) override {
    opened.push_back(document);
    if (failWith && failed) failed(*failWith);
  }
  std::vector<std::filesystem::path> opened;
  std::optional<DocumentFailure> failWith;
};

}  // namespace tsst::ui
