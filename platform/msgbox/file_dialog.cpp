#include "platform/msgbox/file_dialog.h"

#include <QFileDialog>
#include <QString>

#include "platform/fs/paths.h"

namespace tsst {

namespace {

FileDialogs*& current() {
  static FileDialogs* d = nullptr;
  return d;
}

// "TalaStop Parts List (*.tdb)|*.tdb": the description part is Qt's filter (it carries the
// patterns in brackets); a filter without one is used as it stands.
QString qtFilter(const std::string& filter) {
  const auto bar = filter.find('|');
  if (bar == std::string::npos) return QString::fromStdString(filter);
  QString patterns = QString::fromStdString(filter.substr(bar + 1)).replace(';', ' ');
  return QString::fromStdString(filter.substr(0, bar)) + " [" + patterns + "] (" + patterns + ")";
}

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> open(const FileOpenRequest& r) override {
    const auto folder = fs::mapPathOrInvalid(r.initialFolder);
    const QString file = QFileDialog::getOpenFileName(
        nullptr, QString::fromStdString(r.title), QString::fromStdString(folder.string()),
        qtFilter(r.filter));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  }
  std::vector<std::string> openMany(const FileOpenRequest& r) override {
    const auto folder = fs::mapPathOrInvalid(r.initialFolder);
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, QString::fromStdString(r.title), QString::fromStdString(folder.string()),
        qtFilter(r.filter));
    std::vector<std::string> out;
    for (const QString& f : files) out.push_back(f.toStdString());
    return out;
  }
  std::optional<std::string> save(const FileSaveRequest& r) override {
    const auto folder = fs::mapPathOrInvalid(r.initialFolder);
    QFileDialog dialog(nullptr, QString::fromStdString(r.title),
                       QString::fromStdString((folder / r.fileName).string()), qtFilter(r.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!r.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }
};

}  // namespace

std::optional<std::string> OpenFileDialog(const FileOpenRequest& request) {
  if (current()) return current()->open(request);
  QtFileDialogs real;
  return real.open(request);
}

std::vector<std::string> FileDialogs::openMany(const FileOpenRequest& request) {
  auto one = open(request);
  if (!one) return {};
  return {*one};
}

std::vector<std::string> OpenFilesDialog(const FileOpenRequest& request) {
  if (current()) return current()->openMany(request);
  QtFileDialogs real;
  return real.openMany(request);
}

std::optional<std::string> SaveFileDialog(const FileSaveRequest& request) {
  if (current()) return current()->save(request);
  QtFileDialogs real;
  return real.save(request);
}

void setFileDialogs(FileDialogs* dialogs) { current() = dialogs; }

ScriptedFileDialogs::ScriptedFileDialogs() : previous_(current()) { setFileDialogs(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { setFileDialogs(previous_); }

std::optional<std::string> ScriptedFileDialogs::open(const FileOpenRequest& request) {
  shown_.push_back(request);
  return next();
}

std::optional<std::string> ScriptedFileDialogs::save(const FileSaveRequest& request) {
  saves_.push_back(request);
  return next();
}

std::vector<std::string> ScriptedFileDialogs::openMany(const FileOpenRequest& request) {
  if (many_.empty()) return FileDialogs::openMany(request);
  shown_.push_back(request);
  auto answer = std::move(many_.front());
  many_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedFileDialogs::next() {
  if (answers_.empty()) return std::nullopt;
  auto answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace tsst
