#include "platform/ui/documents.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace tsst::ui {

namespace {

DocumentLauncher* gLauncher = nullptr;

}  // namespace

bool OpenDocument(const std::filesystem::path& document) {
  if (gLauncher) return gLauncher->open(document);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(document.string())));
}

void setDocumentLauncher(DocumentLauncher* launcher) { gLauncher = launcher; }

}  // namespace tsst::ui
