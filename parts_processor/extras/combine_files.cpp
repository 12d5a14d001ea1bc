/*
 * Keeps a list of parts files without repeats and writes their rows, in list order, into one new
 * file. AddFiles fills the list, GetMappingRS loads the label mapping into the writer and has to
 * come before CombineInto, which fills the template and then copies it to the target. Both steps
 * go through RunStep and share the writer, whose LastError supplies the message when a step fails.
 */
#include "parts_processor/extras/combine_files.h"

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

std::string FileTitleOf(const std::string& path) {
  // Either slash ends the folder: "C:\Lists\A.tdb" gives "A.tdb", and a name without one is
  // returned whole.
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

CombineFiles::CombineFiles(Calls calls)
    : calls_(std::move(calls)),
      writer_(nullptr, calls_.dataFolder ? calls_.dataFolder() : std::string(), calls_.run) {}

bool CombineFiles::AddAFile(const std::string& path) {
  for (const auto& f : files_)
    if (f == path) return true;
  files_.push_back(path);
  return false;
}

std::vector<std::string> CombineFiles::AddFiles(const std::vector<std::string>& chosen) {
  std::vector<std::string> messages;
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const std::string name = FileTitleOf(*it);
    if (calls_.isProcessorDatabase && calls_.isProcessorDatabase(*it)) {
      messages.push_back(name + " is a file used by this software. You can not use this file.");
    } else if (AddAFile(*it)) {
      messages.push_back(name + " is already in the list of Files to Combine.");
    }
  }
  return messages;
}

bool CombineFiles::GetMappingRS() {
  error_.clear();
  std::shared_ptr<db::Connection> plp;
  try {
    plp = db::Connection::open(calls_.plpDefPath(), db::Origin::Own);
  } catch (const vb::Error& e) {
    error_ = e.report("Error: ");
    return false;
  }
  // The rows are kept in memory; the connection goes at once.
  writer_.setPLPDef(plp);
  const bool ok = writer_.GetMappingRS();
  writer_.setPLPDef(nullptr);
  plp->close();
  if (!ok) error_ = writer_.LastError();
  return ok;
}

bool CombineFiles::CombineInto(const std::string& target) {
  message_.clear();
  error_.clear();
  if (calls_.dataFolder) writer_.setDataFolder(calls_.dataFolder());
  bool filled = false;
  // The long work reads this copy, so it does not depend on files_ while it runs.
  const std::vector<std::string> files = files_;
  if (!RunStep(calls_.longWork, [&] {
        std::vector<TemplateRowSource> sources;
        try {
          // All sources are opened before the fill, so one that can't be opened leaves the
          // template untouched.
          for (const auto& path : files)
            sources.push_back({db::Connection::openReadOnly(path, db::Origin::Outside),
                               "SELECT * FROM tblParts", {}, "tblParts"});
        } catch (const vb::Error& e) {
          error_ = e.report("Error: ");
          return;
        }
        filled = writer_.FillTemplate(sources);
        for (auto& s : sources) s.conn->close();
      }))
    return false;
  if (!error_.empty()) return false;
  bool copied = false;
  // The order matters: the run screen may hold the target open, so it lets go before the copy.
  if (filled && writer_.LetRunScreenGoOf(target) &&
      !RunStep(calls_.longWork, [&] { copied = writer_.CopyTemplateTo(target); }))
    return false;
  if (!copied) {
    error_ = writer_.LastError();
    return false;
  }
  message_ = "The Tala Vovarar Parts File: " + fs::stationPath(target) + ", has been created.";
  ClearFileList();
  return true;
}

}  // namespace tsst::parts_processor
