// Who may open a message box: the screens and the notice service. Links and rules tell and ask
// through OperatorNotices, so they run off a window and in plain tests; a box called from a file
// that holds no screen would bring that back.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace tsst::test {
namespace {

QString readSource(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Comments do not count: a rule may explain what its caller shows.
  static const QRegularExpression comments(R"(//[^\n]*|/\*.*?\*/)",
                                           QRegularExpression::DotMatchesEverythingOption);
  return QString::fromUtf8(f.readAll()).remove(comments);
}

// The file declares a class that is a screen, the frame or another widget.
bool declaresScreen(const QString& text) {
  static const QRegularExpression widget(
      R"(\b(?:class|struct)\s+\w+(?:\s+final)?\s*:[^{;]*)"
      R"(\b(?:\w*Screen|MdiFrame|QDialog|Q\w*Widget)\b[^{;]*\{)");
  return widget.match(text).hasMatch();
}

// The header or source beside path, when there is one.
QString partnerOf(const QString& path) {
  const QFileInfo info(path);
  const QString other = info.suffix() == "h" ? "cpp" : "h";
  const QString partner = info.path() + "/" + info.completeBaseName() + "." + other;
  return QFileInfo::exists(partner) ? partner : QString();
}

TEST(NoticesGuard, OnlyScreensAndTheNoticeServiceOpenMessageBoxes) {
  const QRegularExpression boxCall(R"(\b(?:MsgBox|MsgBoxDefault|ShowMsgBox)\s*\()");
  const QRegularExpression testCode(R"((_test\.cpp|_bench\.cpp|_benchmark\.cpp|_fixture\.h)$)");
  const QDir root(TSST_SOURCE_DIR);
  QStringList offenders, screensWithBoxes;
  int scanned = 0;
  // Every folder of the source tree but the platform (where the boxes live), the tests, hidden
  // folders and build trees.
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (folder == "platform" || folder == "tests" ||
        QFileInfo::exists(root.filePath(folder + "/CMakeCache.txt")))
      continue;
    QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (testCode.match(path).hasMatch()) continue;
      ++scanned;
      const QString text = readSource(path);
      const auto call = boxCall.match(text);
      if (!call.hasMatch()) continue;
      const QString partner = partnerOf(path);
      const QString name = root.relativeFilePath(path);
      if (declaresScreen(text) || (!partner.isEmpty() && declaresScreen(readSource(partner)))) {
        screensWithBoxes << name;
        continue;
      }
      offenders << name + ": " + call.captured(0);
    }
  }
  EXPECT_TRUE(offenders.isEmpty())
      << "message boxes outside the screens (tell or ask through OperatorNotices): "
      << offenders.join(", ").toStdString();
  // The scan reached the tree: the screens that show boxes themselves were found.
  EXPECT_GT(scanned, 300);
  EXPECT_TRUE(screensWithBoxes.contains("config/messages.h"))
      << screensWithBoxes.join(", ").toStdString();
}

}  // namespace
}  // namespace tsst::test
