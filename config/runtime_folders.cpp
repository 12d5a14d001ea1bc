#include "config/runtime_folders.h"

#include <QDateTime>

#include "config/data_folders.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"

namespace tsst {

namespace {

std::string programFile(const std::string& name) {
  return fs::findNoCase(fs::programFolder(), name).string();
}

// Copies a default from the program folder when it exists there.
bool copyDefault(const std::string& defaultName, const std::string& target) {
  const std::string from = programFile(defaultName);
  if (!fs::fileExists(from)) return false;
  return fs::copyFile(from, target);
}

}  // namespace

RunTimeFolderResult CheckRunTimeFolders(DataFolders& folders, bool& manualPartsFeature) {
  RunTimeFolderResult result;
  const std::string folderName = fs::programFolder().filename().string();
  folders.data_ = "C:\\VadadevoruRunTimeFiles\\" + folderName;
  const std::string& data = folders.data_;

  if (!fs::folderExists("C:\\Cutlists")) fs::makeFolder("C:\\Cutlists");
  if (!fs::folderExists("C:\\VadadevoruRunTimeFiles")) fs::makeFolder("C:\\VadadevoruRunTimeFiles");
  if (!fs::folderExists(data) && !programEnding()) {
    // The example lists arrive with the data folder's first creation only; they go to
    // C:\Cutlists, so a data folder that could not be made does not hold them back.
    fs::makeFolder(data);
    for (const char* example : {"AluminumExampleList.tdb", "WoodExampleList.tdb"})
      fs::copyFile(programFile(example), std::string("C:\\Cutlists\\") + example);
  }

  struct Db {
    const char* name;
    const char* defaultName;
    const char* fallback;  // copied from the program folder when the default is missing
  } const dbs[] = {
      {"PrintLabels.mdb", "PrintLabelsDefaults.mdb", "PrintLabels.mdb"},
      {"Layout.mdb", "LayoutDefaults.mdb", "Layout.mdb"},
      {"TSParts.mdb", "ManualPartsTemplateDefault.mdb", nullptr},
  };
  for (const auto& db : dbs) {
    // A stop request ends the start-up here: no default is written after it.
    if (programEnding()) return result;
    const std::string target = data + "\\" + db.name;
    if (fs::fileExists(target)) continue;
    // The fallback is taken only when the default is missing, not when its copy fails.
    const std::string def = programFile(db.defaultName);
    if (fs::fileExists(def))
      fs::copyFile(def, target);
    else if (db.fallback)
      copyDefault(db.fallback, target);
  }

  auto quick = [&](const char* name, const char* defaultName) {
    const std::string target = data + "\\" + name;
    if (fs::fileExists(target)) return true;
    if (programEnding()) return false;
    return copyDefault(defaultName, target);
  };
  result.quickLayoutPresent = quick("QuickLayout.mdb", "QuickLayoutDefault.mdb");
  result.quickTemplatePresent = quick("QuickPartsTemplate.mdb", "QuickPartsTemplateDefault.mdb");
  if (manualPartsFeature && !(result.quickLayoutPresent && result.quickTemplatePresent))
    manualPartsFeature = false;
  return result;
}

void EnsureProfileDiagramFolder() {
  if (!fs::folderExists("C:\\ProfileDiagrams")) fs::makeFolder("C:\\ProfileDiagrams");
}

void WriteLog(const DataFolders& folders, const std::string& message) {
  if (!folders.LoggingEnabled()) return;
  auto file = fs::mapPathForWriting(folders.DataFolder() + "\\TS_Error_Log.txt");
  if (!file) return;
  const QDateTime now = QDateTime::currentDateTime();
  const std::string stamp = now.toString("M/d/yyyy h:mm:ss AP").toStdString();
  const auto sp = stamp.find(' ');
  // A line the log cannot take is lost: the log never stops what it reports on.
  fs::appendFile(fs::resolveNoCase(*file),
                 stamp.substr(0, sp) + " " + stamp.substr(sp + 1) + " - " + message + "\r\n");
}

}  // namespace tsst
