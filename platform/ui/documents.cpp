/*
 * Hands a document to a launcher and reports a failure through the caller's callback. OpenDocument
 * goes to the launcher set last, or to the desktop one, which checks the file and the opener first
 * and then starts the opener without waiting. A failed check is reported before open returns, a
 * failed run later from the process's signals, so the callback must stay callable after the call;
 * success is not reported.
 */
#include "platform/ui/documents.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "platform/fs/paths.h"

namespace tsst::ui {

namespace {

// Not owned: whoever sets it keeps it alive until it is replaced, and null brings the desktop
// launcher back.
DocumentLauncher* gLauncher = nullptr;

DocumentLauncher& launcher() {
  static DesktopDocumentLauncher desktop;
  return gLauncher ? *gLauncher : desktop;
}

}  // namespace

void OpenDocument(const std::filesystem::path& document, DocumentFailed failed) {
  launcher().open(document, std::move(failed));
}

std::string DocumentFailureText(const std::filesystem::path& document, DocumentFailure failure) {
  std::string why;
  switch (failure) {
    case DocumentFailure::Missing:
      why = "The file is not there.";
      break;
    case DocumentFailure::NoOpener:
      why = "No program that opens documents is installed (xdg-open).";
      break;
    case DocumentFailure::OpenerFailed:
      why = "No document viewer could open it.";
      break;
  }
  return "The document \"" + document.filename().string() + "\" could not be opened:\r\n" +
         fs::stationPath(document.string()) + "\r\n\r\n" + why;
}

void setDocumentLauncher(DocumentLauncher* launcher) { gLauncher = launcher; }

std::filesystem::path viewerLog() { return fs::homeFolder() / "viewer.log"; }

DesktopDocumentLauncher::DesktopDocumentLauncher(std::string opener) : opener_(std::move(opener)) {}

void DesktopDocumentLauncher::open(const std::filesystem::path& document, DocumentFailed failed) {
  // Told once, whatever reports the failure (a start that fails, then no end; or an end).
  auto tell = std::make_shared<DocumentFailed>(std::move(failed));
  auto fail = [tell](DocumentFailure f) {
    if (!*tell) return;
    // Emptied before the call, so that a second report, even one made from inside the callback,
    // finds nothing to call.
    const DocumentFailed once = std::move(*tell);
    *tell = nullptr;
    once(f);
  };
  std::error_code ec;
  // With ec an unreadable path counts as missing instead of throwing.
  if (!std::filesystem::is_regular_file(document, ec)) return fail(DocumentFailure::Missing);
  const QString name = QString::fromStdString(opener_);
  // A name with a slash is taken as a path; a bare one such as xdg-open is searched for in PATH.
  const QString program = name.contains('/') ? name : QStandardPaths::findExecutable(name);
  if (program.isEmpty() || !QFileInfo(program).isExecutable()) return fail(DocumentFailure::NoOpener);

  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments({QString::fromStdString(document.string())});
  process->setStandardInputFile(QProcess::nullDevice());
  // What the opener and its viewer say (a viewer's own warnings) is kept apart from the station's
  // output, in the log; where that cannot be written, it is dropped.
  const QString log = QString::fromStdString(viewerLog().string());
  // A trial open, closed again at once; it creates the log if need be and keeps what it holds.
  const bool logged = QFile(log).open(QIODevice::Append);
  process->setStandardOutputFile(logged ? log : QProcess::nullDevice(), QIODevice::Append);
  process->setStandardErrorFile(logged ? log : QProcess::nullDevice(), QIODevice::Append);
  // The handlers hold the counter itself and not this launcher.
  auto running = running_;
  ++*running;
  QObject::connect(process, &QProcess::finished, process,
                   [process, running, fail](int code, QProcess::ExitStatus status) {
                     --*running;
                     if (status != QProcess::NormalExit || code != 0) fail(DocumentFailure::OpenerFailed);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, running, fail](QProcess::ProcessError error) {
                     // Other errors, a crash for one, are left to finished, which follows them; a
                     // failed start has no finished, so the count goes down here.
                     if (error != QProcess::FailedToStart) return;
                     --*running;
                     fail(DocumentFailure::NoOpener);
                     process->deleteLater();
                   });
  process->start();
}

}  // namespace tsst::ui
