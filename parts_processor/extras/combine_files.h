#pragma once
// Combining parts-list databases, without a window: the list of files to combine (in combining
// order, no path twice), the refusals of ADD FILE(S), and the combine itself: every source's
// tblParts rows appended, source after source, to the processor's template, the template labelled
// from the mapping as read when the screen was displayed, and the template copied to the target.
//
// Sources are only read (opened read-only, with the defences for files from elsewhere). The
// combine is one transaction on the template: when any source fails, no target is written and
// the list stays, so the operator sees only the error and can mend the list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parts_processor/conversion/to_parts_file_writer.h"
#include "parts_processor/core/long_work.h"

namespace tsst::parts_processor {

class CombineFiles {
 public:
  struct Calls {
    std::function<std::string()> dataFolder;   // the data folder (a path text)
    std::function<std::string()> plpDefPath;   // the processor's database under its prefix
    std::function<bool(const std::string&)> isProcessorDatabase;
    RunScreenFile run;                         // the run screen's open file, closed before a copy
    // How the fill and the copy run (off the loop for the screen; empty: at once).
    LongWork longWork;
  };
  explicit CombineFiles(Calls calls);

  const std::vector<std::string>& Files() const { return files_; }
  void ClearFileList() { files_.clear(); }
  // Appends path unless the list holds it already (compared exactly, letter case included);
  // true when it was there.
  bool AddAFile(const std::string& path);
  // ADD FILE(S): the files the dialog returned, in its order, handled from the last to the first.
  // The messages to show, in order (a refused or repeated file; the others are still added).
  std::vector<std::string> AddFiles(const std::vector<std::string>& chosen);

  // The mapping rows, read once when the screen is displayed; false (LastError) on failure.
  bool GetMappingRS();
  // The combine into target (the save dialog's path). True when the target was written; then
  // Message() is the success text and the list is empty. False: LastError() is the only message,
  // nothing was written and the list stays (LastError() is empty when other long work kept the
  // combine from starting). The fill and the copy are long work; the run screen lets go of the
  // target between them.
  bool CombineInto(const std::string& target);
  const std::string& Message() const { return message_; }
  const std::string& LastError() const { return error_; }

  TOPartsFileWriter& writer() { return writer_; }

 private:
  Calls calls_;
  TOPartsFileWriter writer_;
  std::vector<std::string> files_;
  std::string message_, error_;
};

// The name a message shows for a chosen file: its name without the folder.
std::string FileTitleOf(const std::string& path);

}  // namespace tsst::parts_processor
