#pragma once
// Opening a document with the desktop's own viewer (what the system's "open" verb did), through
// one interface so that tests record what would have been opened.
#include <filesystem>
#include <vector>

namespace tsst::ui {

class DocumentLauncher {
 public:
  virtual ~DocumentLauncher() = default;
  // True when the desktop accepted the document.
  virtual bool open(const std::filesystem::path& document) = 0;
};

// Opens a document with the desktop's viewer (or the launcher in force).
bool OpenDocument(const std::filesystem::path& document);

// Installs the launcher in force (nullptr: the desktop's). The caller keeps ownership.
void setDocumentLauncher(DocumentLauncher* launcher);

// A launcher that only records what it was asked to open (tests).
class RecordingDocumentLauncher : public DocumentLauncher {
 public:
  RecordingDocumentLauncher() { setDocumentLauncher(this); }
  ~RecordingDocumentLauncher() override { setDocumentLauncher(nullptr); }
  bool open(const std::filesystem::path& document) override {
    opened.push_back(document);
    return true;
  }
  std::vector<std::filesystem::path> opened;
};

}  // namespace tsst::ui
