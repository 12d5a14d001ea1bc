#pragma once
// The process files, without a window: a converted parts list split by output process, one
// parts-list database per process that has valid lines, written into the process's folder as
// <base>_<FileID>.tdb through the processor's template.
//
// Typed names build paths here, so a base name or FileID holding "/", "\", NUL, or being "." or
// "..", is refused; the process's folder (SaveFileTo, kept in its Windows form) is mapped through
// the station's path layer and the file is joined to it, then held to lie in that very folder.
// Only files actually written are listed; any failure keeps the working table, so the operator
// loses no lines; a run with no processes at all says so.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parts_processor/conversion/to_parts_file_writer.h"
#include "parts_processor/core/long_work.h"

namespace tsst::parts_processor {

// True when a typed name can stand in a file name: no "/", "\" or NUL, and not "." or "..".
bool IsSafeNamePart(const std::string& text);

// The refusals the dialog and the run show.
inline constexpr const char* kEmptyBaseName = "You must enter a Base File Name.";
inline constexpr const char* kUnsafeBaseName =
    "The Base File Name can not contain \\ or / and can not be . or ..";

// The file name and the full path (as texts, the way the operator sees them) of a process file:
// the trimmed folder with a closing "\", the trimmed base name, "_" and the trimmed FileID (both
// left out when the FileID is empty), ".tdb".
struct ProcessFileName {
  std::string fullPath;
  std::string fileName;
};
ProcessFileName CreateProcessFileName(const std::string& processPath, const std::string& baseFileName,
                                      const std::string& fileID);

class ProcessFiles {
 public:
  // What the run asks of the operator.
  struct Ask {
    std::function<void(const std::string&)> message;    // a message, OK button
    std::function<bool(const std::string&)> replace;    // "File Exists" (Yes/No): true for Yes
  };
  struct Written {
    std::string process, fileName, folder;
  };
  // plpDef: the conversion screen's connection (the working table, the processes, the mapping).
  ProcessFiles(std::shared_ptr<db::Connection> plpDef, std::string dataFolder, RunScreenFile run,
               Ask ask);
  // How the counts, the fills, the copies and the emptying run (off the loop for the screen;
  // empty: at once). The questions and messages come between them, on the loop.
  void setLongWork(LongWork longWork) { longWork_ = std::move(longWork); }

  // The whole run after the dialog: the files written (listed in written()), then the working
  // table emptied, unless something failed. True when the working table was emptied.
  bool DoCreateFilesForProcesses(const std::string& baseFileName);
  // Writes the files; false when something failed (its message shown).
  bool CreateFilesForProcesses(const std::string& baseFileName);
  const std::vector<Written>& written() const { return written_; }

  // The folder of a process on disk (mapped, found without regard to case, canonical), when it
  // exists.
  static std::optional<std::string> SaveToFolder(const std::string& saveFileTo);

 private:
  std::shared_ptr<db::Connection> plpDef_;
  TOPartsFileWriter writer_;
  Ask ask_;
  std::vector<Written> written_;
  LongWork longWork_;
};

}  // namespace tsst::parts_processor
