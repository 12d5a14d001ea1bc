// Starting programs for real: what a start that cannot happen says, and a script that runs in
// its folder and ends with its own code, waited for through the host.
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include <QThread>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/host.h"

namespace tsst::proc {
namespace {

namespace stdfs = std::filesystem;

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = stdfs::temp_directory_path() / ("tsst_process_" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    stdfs::create_directories(dir);
  }
  void TearDown() override { stdfs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text, stdfs::perms mode) {
    const stdfs::path p = dir / name;
    std::ofstream(p) << text;
    stdfs::permissions(p, mode);
    return p.string();
  }
  stdfs::path dir;
};

constexpr auto kRun = stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::others_read;
constexpr auto kNoRun = stdfs::perms::owner_read | stdfs::perms::owner_write;

TEST_F(ProcessTest, StartsThatCannotHappenSayWhy) {
  struct Case {
    std::string path;
    StartFailure failure;
  } cases[] = {
      {(dir / "missing").string(), StartFailure::NotFound},
      {"relative/prog", StartFailure::NotFound},
      {"", StartFailure::NotFound},
      {write("plain", "#!/bin/sh\nexit 0\n", kNoRun), StartFailure::AccessDenied},
      {write("notes.txt", "just text\n", kRun), StartFailure::NotAProgram},
      {dir.string(), StartFailure::NotAProgram},
  };
  for (const Case& c : cases) {
    StartFailure f = StartFailure::None;
    EXPECT_EQ(launcher().start(c.path, dir.string(), f), nullptr) << c.path;
    EXPECT_EQ(f, c.failure) << c.path;
  }
}

TEST_F(ProcessTest, AProgramRunsInItsFolderWithoutArgumentsAndItsEndIsSignalled) {
  const std::string prog =
      write("sync", "#!/bin/sh\necho \"$#\" > args.txt\npwd > where.txt\nexit 3\n", kRun);
  StartFailure f = StartFailure::Other;
  std::unique_ptr<Program> p = launcher().start(prog, dir.string(), f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(f, StartFailure::None);
  int signalled = -99;
  p->onFinished = [&](int code) { signalled = code; };
  EXPECT_TRUE(host().pumpUntil([&] { return p->finished(); }, 10000));
  EXPECT_EQ(p->exitCode(), 3);
  EXPECT_EQ(signalled, 3);
  std::string args, where;
  std::ifstream(dir / "args.txt") >> args;
  std::ifstream(dir / "where.txt") >> where;
  EXPECT_EQ(args, "0");
  EXPECT_EQ(stdfs::canonical(where), stdfs::canonical(dir));
}

// The station stops watching a program still at work (its end): the program is left to finish,
// never killed part-way.
TEST_F(ProcessTest, AProgramStillRunningWhenItsWatchGoesIsLeftToFinish) {
  const std::string prog =
      write("sync", "#!/bin/sh\necho first > work.txt\nsleep 1\necho second >> work.txt\n", kRun);
  StartFailure f = StartFailure::Other;
  std::unique_ptr<Program> p = launcher().start(prog, dir.string(), f);
  ASSERT_NE(p, nullptr);
  const auto work = [&] {
    std::ifstream in(dir / "work.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Looked at on the clock, not by the loop's events: the first line is no event of the loop's.
  const auto within10s = [](const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) QThread::msleep(10);
    return done();
  };
  ASSERT_TRUE(within10s([&] { return !work().empty(); }));
  p.reset();
  EXPECT_TRUE(within10s([&] { return work() == "first\nsecond\n"; })) << work();
}

}  // namespace
}  // namespace tsst::proc
