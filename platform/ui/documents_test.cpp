// The desktop's document launcher against stand-in openers: the document is handed to the
// opener as its one argument, and a document that is not there, an opener that is not installed
// and an opener that ends with a failure are each told, with the operator's text naming the
// document and its path in the station's form.
#include "platform/ui/documents.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/fs/paths.h"

namespace tsst::ui {
namespace {

namespace stdfs = std::filesystem;

void write(const stdfs::path& file, const std::string& text) {
  stdfs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
std::string read(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class DocumentsTest : public ::testing::Test {
 protected:
  stdfs::path home() { return fs::homeFolder(); }
  // An opener that notes its arguments, one a line, and ends with the code given.
  std::string opener(int code, std::string name = "") {
    if (name.empty()) name = "opener" + std::to_string(code);
    const stdfs::path file = home() / "bin" / name;
    write(file, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >\"$TSST_HOME/noted\"\nexit " +
                    std::to_string(code) + "\n");
    stdfs::permissions(file, stdfs::perms::owner_all);
    return file.string();
  }
  // Opens the document and waits for the opener to end; the failure told, if any.
  std::optional<DocumentFailure> open(DesktopDocumentLauncher& launcher, const stdfs::path& document) {
    std::optional<DocumentFailure> told;
    int times = 0;
    launcher.open(document, [&](DocumentFailure f) {
      told = f;
      ++times;
    });
    QElapsedTimer waited;
    waited.start();
    while (launcher.running() > 0 && waited.elapsed() < 10000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(launcher.running(), 0);
    EXPECT_LE(times, 1);
    return told;
  }
};

TEST_F(DocumentsTest, TheOpenerIsHandedTheDocumentAndEachFailureIsTold) {
  const stdfs::path manual = home() / "C" / "Manuals" / "Station Manual.pdf";
  write(manual, "%PDF-1.4\n");
  struct Case {
    const char* what;
    std::string opener;
    stdfs::path document;
    std::optional<DocumentFailure> want;
  };
  const Case cases[] = {
      {"the opener takes it", opener(0), manual, std::nullopt},
      {"no viewer took it", opener(3), manual, DocumentFailure::OpenerFailed},
      {"no opener installed", "tsst-no-such-opener", manual, DocumentFailure::NoOpener},
      {"no opener at a path", (home() / "bin" / "none").string(), manual, DocumentFailure::NoOpener},
      {"no document", opener(0), home() / "C" / "Manuals" / "Missing.pdf", DocumentFailure::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stdfs::remove(home() / "noted");
    DesktopDocumentLauncher launcher(c.opener);
    EXPECT_EQ(open(launcher, c.document), c.want);
    // The opener ran, with the document alone, only when the document is there.
    const bool ran = c.want != DocumentFailure::Missing && c.want != DocumentFailure::NoOpener;
    EXPECT_EQ(read(home() / "noted"), ran ? "1\n" + c.document.string() + "\n" : "");
  }
}

// The desktop's opener is xdg-open, found on PATH.
TEST_F(DocumentsTest, TheDesktopsOpenerIsXdgOpenOnThePath) {
  const stdfs::path manual = home() / "C" / "Manuals" / "Station Manual.pdf";
  write(manual, "%PDF-1.4\n");
  opener(4, "xdg-open");
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", ((home() / "bin").string() + ":" + path).c_str(), 1);
  DesktopDocumentLauncher launcher;
  const auto told = open(launcher, manual);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(told, DocumentFailure::OpenerFailed);
  EXPECT_EQ(read(home() / "noted"), "1\n" + manual.string() + "\n");
}

// What an opener and its viewer print (a viewer's own warnings) is added to TSST_HOME/viewer.log,
// not to the station's output; where the log cannot be written, the document opens all the same.
TEST_F(DocumentsTest, WhatTheViewerSaysGoesToItsLogNotToTheStationsOutput) {
  const stdfs::path manual = home() / "C" / "Manuals" / "Station Manual.pdf";
  write(manual, "%PDF-1.4\n");
  const stdfs::path talker = home() / "bin" / "talker";
  write(talker, "#!/bin/sh\necho \"showing $1\"\necho 'warning: ICC support is not available' >&2\n"
                "echo ran >>\"$TSST_HOME/noted\"\n");
  stdfs::permissions(talker, stdfs::perms::owner_all);
  DesktopDocumentLauncher launcher(talker.string());
  stdfs::remove(home() / "noted");
  stdfs::remove_all(viewerLog());
  for (int i = 0; i < 2; ++i) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const auto told = open(launcher, manual);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, std::nullopt);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(viewerLog(), home() / "viewer.log");
  const std::string said = "showing " + manual.string() + "\nwarning: ICC support is not available\n";
  EXPECT_EQ(read(viewerLog()), said + said);

  stdfs::remove(viewerLog());
  stdfs::create_directories(viewerLog());
  stdfs::remove(home() / "noted");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(open(launcher, manual), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(read(home() / "noted"), "ran\n");
  stdfs::remove_all(viewerLog());
}

TEST_F(DocumentsTest, TheOperatorIsToldTheDocumentItsPathAndWhy) {
  const stdfs::path manual = home() / "C" / "Manuals" / "Station Manual.pdf";
  const std::string head = "The document \"Station Manual.pdf\" could not be opened:\r\nC:\\Manuals\\Station Manual.pdf\r\n\r\n";
  EXPECT_EQ(DocumentFailureText(manual, DocumentFailure::Missing), head + "The file is not there.");
  EXPECT_EQ(DocumentFailureText(manual, DocumentFailure::NoOpener),
            head + "No program that opens documents is installed (xdg-open).");
  EXPECT_EQ(DocumentFailureText(manual, DocumentFailure::OpenerFailed), head + "No document viewer could open it.");
  // A document beside the program keeps its own path.
  EXPECT_EQ(DocumentFailureText("/opt/tsst/Manual.pdf", DocumentFailure::Missing),
            "The document \"Manual.pdf\" could not be opened:\r\n/opt/tsst/Manual.pdf\r\n\r\nThe file is not there.");
}

}  // namespace
}  // namespace tsst::ui
