/*
 * Splits the converted working table into one parts-list file per output process, then empties the
 * table. The emptying runs only when the writing returns true. Within the writing, a process is
 * either written, skipped with the result left true (no valid lines, no folder, file kept), or
 * failed, which turns the result false while the loop goes on to the next one. Database and copy
 * work runs inside RunStep, and messages and questions are shown between those steps.
 */
#include "parts_processor/extras/process_files.h"

#include <filesystem>

#include "parts_processor/core/processor_tools.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/vb/vb.h"

namespace tsst::parts_processor {

namespace {

namespace stdfs = std::filesystem;

}  // namespace

bool IsSafeNamePart(const std::string& text) {
  if (text == "." || text == "..") return false;
  // The length 3 keeps the NUL in the set; a plain literal would end before it. Only the whole
  // texts "." and ".." are refused, so "a..b" passes.
  return text.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

ProcessFileName CreateProcessFileName(const std::string& processPath, const std::string& baseFileName,
                                      const std::string& fileID) {
  std::string folder = TrimBlanks(processPath);
  // The empty test comes first because back() on an empty string is undefined.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  const std::string id = TrimBlanks(fileID);
  const std::string name = TrimBlanks(baseFileName) + (id.empty() ? "" : "_" + id) + ".tdb";
  return {folder + name, name};
}

ProcessFiles::ProcessFiles(std::shared_ptr<db::Connection> plpDef, std::string dataFolder,
                           RunScreenFile run, Ask ask)
    : plpDef_(plpDef), writer_(plpDef, std::move(dataFolder), std::move(run)), ask_(std::move(ask)) {}

std::optional<std::string> ProcessFiles::SaveToFolder(const std::string& saveFileTo) {
  const auto mapped = fs::mapPath(TrimBlanks(saveFileTo));
  if (!mapped) return std::nullopt;
  // With an error code nothing throws here: canonical fails on a missing path, and is_directory
  // then turns away a plain file.
  std::error_code ec;
  const stdfs::path folder = stdfs::canonical(fs::resolveNoCase(*mapped), ec);
  if (ec || !stdfs::is_directory(folder, ec)) return std::nullopt;
  return folder.string();
}

bool ProcessFiles::CreateFilesForProcesses(const std::string& baseFileName) {
  // Cleared before the first refusal, so a refused run does not list the files of the run before.
  written_.clear();
  auto say = [&](const std::string& m) {
    if (ask_.message) ask_.message(m);
  };
  const std::string base = TrimBlanks(baseFileName);
  if (base.empty()) {
    say(kEmptyBaseName);
    return false;
  }
  // Refused before the database is read, so a bad base name costs no work.
  if (!IsSafeNamePart(base)) {
    say(kUnsafeBaseName);
    return false;
  }

  struct Process {
    long id;
    std::string description, fileID, saveFileTo;
  };
  // Read whole before any file is made, so no record set stays open during questions and copies.
  std::vector<Process> processes;
  try {
    auto rs = db::Recordset::query(plpDef_, "SELECT * FROM tblProcesses ORDER BY Description");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      processes.push_back({static_cast<long>(rs.value("AutoID").toLong()), rs.text("Description"),
                           rs.text("FileID"), rs.text("SaveFileTo")});
  } catch (const vb::Error& e) {
    say(e.report("Error: "));
    return false;
  }
  if (!writer_.GetMappingRS()) {
    say(writer_.LastError());
    return false;
  }
  // This has to return false, since true would let the caller delete the lines.
  if (processes.empty()) {
    say("There are no processes defined, so no process files were created. "
        "The parts stay in the list.");
    return false;
  }

  bool ok = true;
  // The same condition as the count below, so a process with a count above 0 also has rows to
  // fill.
  const std::string rowsOf =
      "SELECT * FROM tblPartsFileProcessTemplate "
      "WHERE Process = ? AND ValidPart IS NOT NULL AND ValidPart <> 0";
  for (const auto& p : processes) {
    long lines = 0;
    std::string failure;
    // The error is caught inside the step and carried out as text, to be shown once the step is
    // over.
    if (!RunStep(longWork_, [&] {
          try {
            lines = static_cast<long>(
                plpDef_
                    ->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate "
                             "WHERE Process = ? AND ValidPart IS NOT NULL AND ValidPart <> 0",
                             {p.id})
                    .toLong());
          } catch (const vb::Error& e) {
            failure = e.report("Error: ");
          }
        }))
      return false;
    if (!failure.empty()) {
      say(failure);
      return false;
    }
    if (lines == 0) continue;  // nothing for this process: no file, no message

    const auto folder = SaveToFolder(p.saveFileTo);
    if (!folder) {
      say("The Path, " + p.saveFileTo + ", for Process, " + p.description +
          ", does not exist. The File will not be created for this process.");
      continue;
    }
    // Tested in its trimmed form, as that is what enters the file name.
    if (!IsSafeNamePart(TrimBlanks(p.fileID))) {
      say("The FileID, " + p.fileID + ", for Process, " + p.description +
          ", can not be used in a file name. The File will not be created for this process.");
      ok = false;
      continue;
    }
    const ProcessFileName name = CreateProcessFileName(p.saveFileTo, base, p.fileID);
    // Joined on disk, and held to lie in the process's own folder.
    const stdfs::path target = stdfs::path(*folder) / name.fileName;
    // Joining paths gives way to an absolute right-hand side and splits at "/", so the result is
    // compared with both of its halves.
    if (target.parent_path() != stdfs::path(*folder) || target.filename() != name.fileName) {
      say("The File will not be created for process, " + p.description + ".");
      ok = false;
      continue;
    }
    std::error_code ec;
    if (stdfs::exists(target, ec)) {
      const std::string q = "For Process: " + p.description + "\r\nA file named: " + name.fileName +
                            "\r\nAlready exists in the folder: " + p.saveFileTo +
                            "\r\n\r\nWould you like to replace the existing file with the new file "
                            "being created?";
      // With no replace callback the answer counts as No.
      const bool replace = ask_.replace && ask_.replace(q);
      // The program ended while the question stood: nobody answered it, nothing more is done.
      if (programEnding()) return false;
      if (!replace) continue;
    }
    // The fill and the copy are long work; the run screen lets go of the target between them.
    bool filled = false, copied = false;
    if (!RunStep(longWork_, [&] { filled = writer_.FillTemplate({{plpDef_, rowsOf, {p.id}, {}}}); }))
      return false;
    if (filled && writer_.LetRunScreenGoOf(target.string()) &&
        !RunStep(longWork_, [&] { copied = writer_.CopyTemplateTo(target.string()); }))
      return false;
    // One test covers a failed fill, a target not let go and a failed copy, as copied stays false
    // in each case.
    if (!copied) {
      say(writer_.LastError());
      ok = false;
      continue;
    }
    written_.push_back({p.description, name.fileName, p.saveFileTo});
  }
  return ok;
}

bool ProcessFiles::DoCreateFilesForProcesses(const std::string& baseFileName) {
  if (!CreateFilesForProcesses(baseFileName)) return false;
  std::string failure;
  if (!RunStep(longWork_, [&] {
        try {
          plpDef_->execute("DELETE FROM tblPartsFileProcessTemplate");
        } catch (const vb::Error& e) {
          failure = e.report("Error: ");
        }
      }))
    return false;
  if (!failure.empty()) {
    if (ask_.message) ask_.message(failure);
    return false;
  }
  return true;
}

}  // namespace tsst::parts_processor
