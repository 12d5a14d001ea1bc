#pragma once
// The file dialogs through one interface, so that tests choose the file by script. The real
// dialog is the station's own (file_dialog_model.h): it starts in, and stays inside, drive C: of
// TSST_HOME, names folders in the station's form, offers each "description|pattern" pair of the
// filter as its own file type, and keeps nothing between dialogs.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tsst {

struct FileOpenRequest {
  std::string filter;         // "description|pattern;pattern" pairs joined by "|"
  std::string title;
  std::string initialFolder;  // a Windows path text (or a Linux path under drive C:)
  // The name offered in the file-name box, if any: a name in the folder shown, or a file's path
  // in the station's form ("C:\Cutlists\jobA.csv"), which Open takes wherever the dialog stands.
  std::string fileName{};
};

// The save dialog asks before an existing file is replaced.
struct FileSaveRequest {
  std::string filter;
  std::string title;
  std::string initialFolder;
  std::string fileName{};  // the name offered, if any
  // Added by the dialog to a name typed without one, before it asks about replacing a file,
  // so the question covers the file that will be written ("tdb", no dot).
  std::string defaultExtension{};
  // What the file saved needs beside it, named after it with this added, if anything: a
  // database's journal (db::kJournalSuffix). The dialog refuses a name that leaves the folder no
  // room for that name as too long, telling the limit for the file saved.
  std::string companionSuffix{};
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's path; nullopt when the operator cancelled.
  virtual std::optional<std::string> open(const FileOpenRequest& request) = 0;
  virtual std::optional<std::string> save(const FileSaveRequest& request) = 0;
  // Multiple selection: the chosen files in the order the dialog returns them; empty when the
  // operator cancelled. By default the single open dialog.
  virtual std::vector<std::string> openMany(const FileOpenRequest& request);
};

// Shows the modal open dialog in the folder asked for (under drive C: of TSST_HOME; "C:\" when
// the folder is refused, empty or outside it) and returns the file chosen (a Linux path), or
// nullopt when cancelled.
std::optional<std::string> OpenFileDialog(const FileOpenRequest& request);

// The modal open dialog with multiple selection: every file chosen (Linux paths), none when
// cancelled.
std::vector<std::string> OpenFilesDialog(const FileOpenRequest& request);

// The modal save dialog, the same way; the path chosen, with the request's default extension
// added to a name typed without one.
std::optional<std::string> SaveFileDialog(const FileSaveRequest& request);

// The save dialog's answer where the operator's Cancel goes on with the work unsaved: a stop
// breaking the work off (ui::closeDialogs: the E-stop, the air lost, a start-up run) closes the
// dialog too, and that is no answer of the operator's, so the caller leaves the work as it was.
// Scripted dialogs answer at once: never broken off.
struct SaveAnswer {
  std::optional<std::string> path;  // as SaveFileDialog answers it
  bool brokenOff = false;           // closed by a stop, not by the operator
};
SaveAnswer SaveFileDialogAnswer(const FileSaveRequest& request);

// Installs the dialogs in force (nullptr: the station's real dialog). The caller keeps ownership.
void setFileDialogs(FileDialogs* dialogs);

// Test dialogs: every request is recorded; each open or save is answered from one queue (a path,
// or nullopt for a cancel), and when the queue is empty the dialog is cancelled.
class ScriptedFileDialogs : public FileDialogs {
 public:
  ScriptedFileDialogs();
  ~ScriptedFileDialogs() override;
  std::optional<std::string> open(const FileOpenRequest& request) override;
  std::optional<std::string> save(const FileSaveRequest& request) override;
  // A multiple selection is answered from its own queue (recorded in shown() as an open);
  // with that queue empty, from the single answers as one file.
  std::vector<std::string> openMany(const FileOpenRequest& request) override;
  void chooseMany(std::vector<std::string> paths) { many_.push_back(std::move(paths)); }
  void choose(const std::string& path) { answers_.push_back(path); }
  void cancel() { answers_.push_back(std::nullopt); }
  const std::vector<FileOpenRequest>& shown() const { return shown_; }
  const std::vector<FileSaveRequest>& saves() const { return saves_; }

 private:
  std::optional<std::string> next();
  std::deque<std::optional<std::string>> answers_;
  std::deque<std::vector<std::string>> many_;
  std::vector<FileOpenRequest> shown_;
  std::vector<FileSaveRequest> saves_;
  FileDialogs* previous_;
};

}  // namespace tsst
