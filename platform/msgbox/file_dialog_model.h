#pragma once
// What the station's file dialogs show and do, without a window: the folder they are in (always
// inside drive C: of TSST_HOME), its entries under the file type chosen, the ways to move about
// and what a typed name leads to. The dialog's widget (file_dialog.cpp) only shows this model.
//
// Filters are texts as the screens give them, "description|pattern;pattern" pairs one after the
// other: "Parts Files (*.CSV)|*.CSV|All Files (*.*)|*.*" offers two file types, the first chosen.
// Patterns match names without regard to case, as Windows does ("*.CSV" finds orders.csv), and
// "*.*" matches every name, with or without a dot.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tsst {

struct FileFilter {
  std::string description;            // "Parts Files (*.CSV)", as the type box shows it
  std::vector<std::string> patterns;  // "*.CSV"
};

// Every "description|patterns" pair of a filter text as its own file type. A description left
// without its patterns lists every file; an empty filter is one type that lists every file.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// True when a file name matches one pattern ("*" and "?" wildcards, letters in either case).
bool MatchesFilePattern(const std::string& name, const std::string& pattern);

enum class FileDialogMode { Open, OpenMany, Save };

struct FileDialogEntry {
  std::string name;
  bool folder = false;
  bool operator==(const FileDialogEntry&) const = default;
};

class FileDialogModel {
 public:
  // Starts in the folder the text names (a station path such as "C:\Cutlists", or a host path
  // under drive C:; a file's path starts in its folder). A folder that is missing starts in the
  // nearest one above it that exists; an empty, refused or outside text starts at "C:\". A save
  // may name what the file needs beside it (FileSaveRequest::companionSuffix).
  FileDialogModel(FileDialogMode mode, const std::string& filter, const std::string& initialFolder,
                  const std::string& defaultExtension = {},
                  const std::string& companionSuffix = {});

  FileDialogMode mode() const { return mode_; }
  const std::vector<FileFilter>& filters() const { return filters_; }
  int filterIndex() const { return filterIndex_; }
  void selectFilter(int index);

  // The folder shown: its host path, and its text in the station's form ("C:\Cutlists").
  std::filesystem::path folder() const;
  std::string folderText() const;
  bool atDriveRoot() const { return relative_.empty(); }
  // The folders from "C:\" down to the one shown, in the station's form (the look-in list).
  std::vector<std::string> lookInChain() const;
  // The station's own folders to jump to: "C:\" and each folder directly in it.
  std::vector<std::string> places() const;

  // The folder's subfolders, then its files of the type chosen, each sorted by name without
  // regard to case. Hidden names (a leading dot) and links that lead out of drive C: are left
  // out.
  std::vector<FileDialogEntry> entries() const;
  // Just the names of the files listed (no folders).
  std::vector<std::string> fileNames() const;

  // Moving about: the folder above (none above "C:\"), a subfolder by name, or a folder named
  // in the station's form (the look-in list, the places). False when refused; the folder shown
  // stays.
  bool up();
  bool enter(const std::string& name);
  bool go(const std::string& stationFolder);

  // What Open or Save makes of the text in the file-name box.
  struct Outcome {
    enum class Kind { Chosen, Navigated, Refused, AskReplace };
    Kind kind = Kind::Refused;
    std::vector<std::string> paths;  // Chosen, AskReplace: the host paths of the files
    std::string message;             // Refused: why; AskReplace: the question
  };
  // A name (or, for several files, names in double quotes) relative to the folder shown, or a
  // station path ("C:\Cutlists\x.csv"); a folder's name moves there. A name that ends in a
  // separator (or in "." or "..") names a folder, never a file: one that does not exist is
  // refused ("Path does not exist"). A host path, or a path that leaves drive C:, is refused.
  // Open needs existing files; Save adds the default extension to a name without one and asks
  // before an existing file is replaced. Save refuses, saying why, a name (its part after the
  // last separator, the name written) a Windows file cannot bear: one holding a control
  // character or any of \ / : * ? " < > |, or a device's (CON, PRN, AUX, NUL, COM1 to COM9, LPT1
  // to LPT9, in any case, with or without an extension); files so named are still opened. It
  // refuses as well a name longer, with its extension, than the folder's file system can hold
  // (fs::longestFileName, in bytes), less the companion's suffix, so that the dialog stays rather
  // than the save failing later, or the file saved failing every later write (a database).
  Outcome accept(const std::string& typed);

  // The folder the dialog stands for as drive C: (TSST_HOME/C).
  static std::filesystem::path driveRoot();

 private:
  std::optional<std::filesystem::path> resolve(const std::string& name) const;
  bool moveTo(const std::filesystem::path& hostFolder);
  const FileFilter& filter() const { return filters_[static_cast<size_t>(filterIndex_)]; }

  FileDialogMode mode_;
  std::vector<FileFilter> filters_;
  int filterIndex_ = 0;
  std::string defaultExtension_;
  std::string companionSuffix_;
  std::vector<std::string> relative_;  // the folder shown, below drive C:
};

}  // namespace tsst
