#include "platform/fs/paths.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "tests/support/temp_home.h"

namespace tsst::fs {
namespace {

TEST(Paths, WindowsPathsMapUnderDriveC) {
  auto home = homeFolder();
  struct Case {
    std::string in;
    std::filesystem::path out;
  } cases[] = {
      {"C:\\Cutlists", home / "C" / "Cutlists"},
      {"c:/Cutlists/a.tdb", home / "C" / "Cutlists" / "a.tdb"},
      {"C:\\VadadevoruRunTimeFiles\\tsst\\Config.ini",
       home / "C" / "VadadevoruRunTimeFiles" / "tsst" / "Config.ini"},
      {"C:\\A\\..\\B", home / "C" / "B"},
      {"C:\\", home / "C"},
      {"\\Cutlists\\x.tdb", home / "C" / "Cutlists" / "x.tdb"},
      {(home / "C" / "Lists" / "a.csv").string(), home / "C" / "Lists" / "a.csv"},
  };
  for (const auto& c : cases) {
    auto m = mapPath(c.in);
    ASSERT_TRUE(m) << c.in;
    EXPECT_EQ(*m, c.out) << c.in;
  }
}

TEST(Paths, PathsUnderDriveCAreShownInTheStationsForm) {
  const auto home = homeFolder();
  struct Case {
    std::string in;
    const char* out;  // nullptr: the text as it is
  } cases[] = {
      {(home / "C" / "Cutlists" / "p11.tdb").string(), "C:\\Cutlists\\p11.tdb"},
      {(home / "C" / "Cutlists" / "Jobs" / ".." / "a.csv").string(), "C:\\Cutlists\\a.csv"},
      {(home / "C").string(), "C:\\"},
      {(home / "C" / "Batch Parts").string() + "/", "C:\\Batch Parts\\"},
      {"C:\\Cutlists\\p11.tdb", nullptr},
      {"p11.tdb", nullptr},
      {"/usr/share/tsst/Blank.jpg", nullptr},
      {(home / "registry.ini").string(), nullptr},  // beside drive C:, not on it
      {(home / "Cx" / "a.tdb").string(), nullptr},
      {(home / "C" / ".." / "ports" / "COM3").string(), nullptr},
      {"", nullptr},
  };
  // A folder's place with or without its closing separator.
  const auto place = [](const stdfs::path& p) {
    const stdfs::path c = stdfs::weakly_canonical(p);
    return c.has_filename() ? c : c.parent_path();
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stationPath(c.in), c.out ? c.out : c.in) << c.in;
    // What the station shows maps back to the same place.
    if (c.out) {
      EXPECT_EQ(place(*mapPath(c.out)), place(c.in)) << c.in;
    }
  }
}

TEST(Paths, PathsThatLeaveDriveCAreRefused) {
  for (const char* bad : {"D:\\Data", "C:\\..\\etc\\passwd", "C:\\A\\..\\..\\x", "relative\\x",
                          "\\..\\etc\\passwd", "\\\\server\\share", ""}) {
    EXPECT_FALSE(mapPath(bad)) << bad;
  }
  EXPECT_FALSE(fileExists("C:\\..\\registry.ini"));
}

// What a path text may reach: TSST_HOME with its links resolved, and the files delivered beside
// the program. Every reader maps its text, so what is refused here is not found there.
TEST(Paths, NothingOutsideTheHomeIsReached) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl);
  const auto program = outside / "program";
  setProgramFolder(program);
  test::writeText(program / "Blank.jpg", "delivered");
  test::writeText(program / "sub" / "x", "not delivered");
  test::writeText(outside / "secret.txt", "outside");
  const auto home = homeFolder();
  const auto lists = home / "C" / "Cutlists";
  test::writeText(lists / "inside.csv", "inside");
  stdfs::create_symlink(outside / "secret.txt", lists / "Out.csv");
  stdfs::create_symlink(outside, home / "C" / "Elsewhere");
  stdfs::create_symlink(lists / "inside.csv", home / "C" / "Near.csv");

  EXPECT_FALSE(mapPath("/etc/passwd"));
  EXPECT_FALSE(fileExists("/etc/passwd"));
  const struct {
    std::string text;
    bool reached;
  } cases[] = {
      {"C:\\Cutlists\\inside.csv", true},
      {(lists / "inside.csv").string(), true},
      {"C:\\Near.csv", true},                  // a link that stays inside
      {"C:\\Cutlists\\new.csv", true},         // not there yet: may be created
      {(program / "Blank.jpg").string(), true},  // delivered beside the program
      {(outside / "secret.txt").string(), false},
      {"C:\\Cutlists\\Out.csv", false},
      {"C:\\Cutlists\\OUT.CSV", false},  // the link found without regard to case
      {"C:\\Elsewhere\\secret.txt", false},
      {"C:\\Elsewhere\\new.txt", false},
      {(home / "C" / ".." / ".." / outside.filename() / "secret.txt").string(), false},
      {(program / "sub" / "x").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mapPath(c.text).has_value(), c.reached);
    if (c.reached) continue;
    EXPECT_FALSE(fileExists(c.text));
    EXPECT_FALSE(readFile(mapPathOrInvalid(c.text)));
    EXPECT_FALSE(copyFile(c.text, "C:\\copy.txt"));
    EXPECT_FALSE(copyFile("C:\\Cutlists\\inside.csv", c.text));
    EXPECT_FALSE(deleteFile(c.text));
  }
  EXPECT_FALSE(stdfs::exists(home / "C" / "copy.txt"));
  EXPECT_EQ(test::readText(outside / "secret.txt"), "outside");
  EXPECT_EQ(test::readText(program / "sub" / "x"), "not delivered");
  EXPECT_FALSE(stdfs::exists(outside / "new.txt"));
  EXPECT_EQ(std::distance(stdfs::directory_iterator(outside), stdfs::directory_iterator()), 2);
  stdfs::remove_all(outside);
}

// A link is judged where the system would end up through it, a dangling one too: creating a
// file through a link whose target does not exist yet creates the target, so a link leading out
// of TSST_HOME (or into the program folder) is refused for writing and found nowhere for reading,
// however it leads there (absolute, relative, through a chain of links or a folder's link); a
// loop of links leads nowhere. A dangling link that stays inside may be written.
TEST(Paths, ALinkIsJudgedWhereItLeadsDanglingOrNot) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl), program = outside / "program";
  stdfs::create_directories(program);
  setProgramFolder(program);
  const auto home = homeFolder();
  const auto lists = home / "C" / "Cutlists";
  stdfs::create_directories(lists);
  stdfs::create_symlink(outside / "new.tdb", lists / "dangle.tdb");
  stdfs::create_symlink((outside / "rel.tdb").lexically_relative(lists), lists / "relative.tdb");
  stdfs::create_symlink(lists / "dangle.tdb", lists / "chain.tdb");
  stdfs::create_symlink(program / "New.tdb", lists / "program.tdb");
  stdfs::create_symlink(outside / "missing", lists / "Away");
  stdfs::create_symlink(lists / "loop2", lists / "loop1");
  stdfs::create_symlink(lists / "loop1", lists / "loop2");
  stdfs::create_symlink(lists / "later.tdb", lists / "inside.tdb");

  for (const char* text : {"C:\\Cutlists\\dangle.tdb", "C:\\Cutlists\\DANGLE.TDB", "C:\\Cutlists\\relative.tdb",
                           "C:\\Cutlists\\chain.tdb", "C:\\Cutlists\\program.tdb",
                           "C:\\Cutlists\\Away\\x.tdb", "C:\\Cutlists\\Away", "C:\\Cutlists\\loop1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(mapPathForWriting(text));
    EXPECT_FALSE(fileExists(text));
    EXPECT_FALSE(copyFile("C:\\Cutlists\\nothing", text));
    EXPECT_FALSE(makeFolder(text));
    EXPECT_FALSE(appendFile(mapPathForWritingOrInvalid(text), "line"));
    EXPECT_FALSE(writeFileAtomic(mapPathForWritingOrInvalid(text), "bytes"));
    // (a file beside the program may be read, through a link too)
    if (std::string(text).find("program") == std::string::npos) {
      EXPECT_FALSE(mapPath(text));
    }
  }
  test::writeText(lists / "list.tdb", "a list");
  EXPECT_FALSE(copyFile("C:\\Cutlists\\list.tdb", "C:\\Cutlists\\dangle.tdb"));
  EXPECT_FALSE(stdfs::exists(outside / "new.tdb"));
  EXPECT_FALSE(stdfs::exists(outside / "rel.tdb"));
  EXPECT_FALSE(stdfs::exists(outside / "missing"));
  EXPECT_FALSE(stdfs::exists(program / "New.tdb"));
  EXPECT_TRUE(stdfs::is_symlink(lists / "dangle.tdb"));

  EXPECT_EQ(followLinks(lists / "relative.tdb"), outside / "rel.tdb");
  EXPECT_EQ(followLinks(lists / "chain.tdb"), outside / "new.tdb");
  EXPECT_FALSE(followLinks(lists / "loop1"));
  // Inside, a dangling link is a file not there yet.
  EXPECT_TRUE(mapPathForWriting("C:\\Cutlists\\inside.tdb"));
  EXPECT_TRUE(appendFile(*mapPathForWriting("C:\\Cutlists\\inside.tdb"), "line"));
  EXPECT_EQ(test::readText(lists / "later.tdb"), "line");
  stdfs::remove_all(outside);
}

// The files delivered beside the program are read, never written: every writer's mapping
// refuses them (and any other place outside TSST_HOME) as the readers' refuses what is outside.
TEST(Paths, TheFilesBesideTheProgramAreReadNeverWritten) {
  char tmpl[] = "/tmp/tsst-program-XXXXXX";
  const stdfs::path root = mkdtemp(tmpl), program = root / "tsst";
  setProgramFolder(program);
  test::writeText(program / "LayoutDefaults.mdb", "delivered");
  const auto home = homeFolder();
  test::writeText(home / "C" / "Cutlists" / "list.tdb", "a list");
  stdfs::create_symlink(program / "LayoutDefaults.mdb", home / "C" / "Cutlists" / "Link.mdb");
  const std::string delivered = (program / "LayoutDefaults.mdb").string();

  EXPECT_TRUE(mapPath(delivered));
  EXPECT_TRUE(fileExists(delivered));
  for (const std::string& text :
       {delivered, (program / "layoutdefaults.MDB").string(), (program / "New.tdb").string(),
        std::string("C:\\Cutlists\\Link.mdb"), (root / "Outside.tdb").string()}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(mapPathForWriting(text));
    EXPECT_EQ(mapPathForWritingOrInvalid(text), mapPathOrInvalid("D:\\x"));
    EXPECT_FALSE(copyFile("C:\\Cutlists\\list.tdb", text));
    EXPECT_FALSE(deleteFile(text));
  }
  EXPECT_FALSE(makeFolder((program / "Sub").string()));
  EXPECT_EQ(test::readText(program / "LayoutDefaults.mdb"), "delivered");
  EXPECT_FALSE(stdfs::exists(program / "New.tdb"));
  EXPECT_FALSE(stdfs::exists(program / "Sub"));
  EXPECT_FALSE(stdfs::exists(root / "Outside.tdb"));
  EXPECT_TRUE(stdfs::is_symlink(home / "C" / "Cutlists" / "Link.mdb"));

  // Read and copied from, into TSST_HOME, as ever; what lies there is written.
  EXPECT_TRUE(copyFile(delivered, "C:\\Cutlists\\Layout.mdb"));
  EXPECT_EQ(test::readText(home / "C" / "Cutlists" / "Layout.mdb"), "delivered");
  EXPECT_EQ(*mapPathForWriting("C:\\Cutlists\\Layout.mdb"), home / "C" / "Cutlists" / "Layout.mdb");
  EXPECT_TRUE(makeFolder("C:\\Cutlists\\Sub"));
  EXPECT_TRUE(deleteFile("C:\\Cutlists\\Layout.mdb"));
  stdfs::remove_all(root);
}

// A program folder inside TSST_HOME (C:\Prog): nothing at or below it is written, whichever way
// the path reaches it (its subfolders, a name in another case, a link to a file or a folder
// there, a dangling link into it), while it is read as everything inside TSST_HOME is; a
// neighbour whose name only begins like it is written as ever.
TEST(Paths, NothingAtOrBelowAProgramFolderInsideTheHomeIsWritten) {
  const auto home = homeFolder();
  const auto program = home / "C" / "Prog";
  setProgramFolder(program);
  test::writeText(program / "Blank.jpg", "delivered");
  test::writeText(program / "sub" / "x.mdb", "delivered below");
  const auto lists = home / "C" / "Cutlists";
  test::writeText(lists / "list.tdb", "a list");
  stdfs::create_symlink(program / "sub" / "x.mdb", lists / "ToSub.mdb");
  stdfs::create_symlink(program / "sub" / "new.mdb", lists / "Dangling.mdb");
  stdfs::create_symlink(program, lists / "ProgLink");

  for (const char* text :
       {"C:\\Prog", "C:\\Prog\\Blank.jpg", "C:\\Prog\\sub\\x.mdb", "C:\\prog\\SUB\\X.MDB",
        "C:\\Prog\\sub\\new.mdb", "C:\\Prog\\sub\\Deeper", "C:\\Prog\\New\\y.mdb",
        "C:\\Cutlists\\ToSub.mdb", "C:\\Cutlists\\Dangling.mdb", "C:\\Cutlists\\ProgLink\\sub\\x.mdb",
        "C:\\Cutlists\\ProgLink\\sub\\z.mdb"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(mapPathForWriting(text));
    EXPECT_FALSE(copyFile("C:\\Cutlists\\list.tdb", text));
    EXPECT_FALSE(deleteFile(text));
    EXPECT_FALSE(makeFolder(text));
    EXPECT_FALSE(appendFile(mapPathForWritingOrInvalid(text), "line"));
    EXPECT_FALSE(writeFileAtomic(mapPathForWritingOrInvalid(text), "bytes"));
  }
  EXPECT_EQ(test::readText(program / "Blank.jpg"), "delivered");
  EXPECT_EQ(test::readText(program / "sub" / "x.mdb"), "delivered below");
  EXPECT_EQ(std::distance(stdfs::recursive_directory_iterator(program),
                          stdfs::recursive_directory_iterator()),
            3);  // Blank.jpg, sub and sub/x.mdb, nothing more

  // Read as before: the whole of TSST_HOME, the program's subfolders among it.
  EXPECT_TRUE(fileExists("C:\\Prog\\sub\\x.mdb"));
  EXPECT_TRUE(fileExists("C:\\Cutlists\\ToSub.mdb"));
  EXPECT_TRUE(copyFile("C:\\Prog\\sub\\x.mdb", "C:\\Cutlists\\x.mdb"));
  EXPECT_EQ(test::readText(lists / "x.mdb"), "delivered below");
  // A neighbour whose name begins as the program folder's does, and drive C: itself.
  EXPECT_TRUE(makeFolder("C:\\Program"));
  EXPECT_TRUE(copyFile("C:\\Cutlists\\list.tdb", "C:\\Program\\list.tdb"));
  EXPECT_TRUE(copyFile("C:\\Cutlists\\list.tdb", "C:\\list.tdb"));
  setProgramFolder(test::builtProgramFolder());
}

// A path is shown where it was named: a link under drive C: that leads elsewhere (refused) is
// still shown in the station's form, not as the host path behind it; a TSST_HOME reached
// through a link of its own is still drive C:.
TEST(Paths, PathsThroughLinksAreShownWhereTheyWereNamed) {
  char tmpl[] = "/tmp/tsst-outside-XXXXXX";
  const stdfs::path outside = mkdtemp(tmpl);
  test::writeText(outside / "list.csv", "outside");
  const auto home = homeFolder();
  stdfs::create_directories(home / "C" / "Cutlists");
  stdfs::create_symlink(outside / "list.csv", home / "C" / "Cutlists" / "link.csv");
  stdfs::create_symlink(outside, home / "C" / "Away");
  EXPECT_EQ(stationPath((home / "C" / "Cutlists" / "link.csv").string()), "C:\\Cutlists\\link.csv");
  EXPECT_EQ(stationPath((home / "C" / "Away" / "list.csv").string()), "C:\\Away\\list.csv");
  EXPECT_EQ(folderText((home / "C" / "Away" / "list.csv").string()), "C:\\Away\\");

  const auto linkedHome = outside / "home";
  stdfs::create_symlink(home, linkedHome);
  setHomeFolder(linkedHome);
  EXPECT_EQ(stationPath((home / "C" / "Cutlists" / "a.tdb").string()), "C:\\Cutlists\\a.tdb");
  EXPECT_EQ(stationPath((linkedHome / "C" / "Cutlists" / "a.tdb").string()), "C:\\Cutlists\\a.tdb");
  setHomeFolder(home);
  stdfs::remove_all(outside);
}

TEST(Paths, SerialPortsUseTheLinkUnderPortsElseTtyS) {
  EXPECT_EQ(serialPortPath(3), std::filesystem::path("/dev/ttyS2"));
  std::filesystem::create_directories(homeFolder() / "ports");
  std::filesystem::create_symlink("/dev/null", homeFolder() / "ports" / "COM3");
  EXPECT_EQ(serialPortPath(3), homeFolder() / "ports" / "COM3");
}

TEST(Paths, NamesAreFoundWithoutRegardToCase) {
  test::writeText(homeFolder() / "C" / "ProfileDiagrams" / "p100.jpg", "x");
  EXPECT_TRUE(fileExists("C:\\PROFILEDIAGRAMS\\P100.JPG"));
  EXPECT_TRUE(folderExists("c:\\profilediagrams"));
  EXPECT_FALSE(folderExists("C:\\ProfileDiagrams\\p100.jpg"));
  EXPECT_FALSE(fileExists("C:\\ProfileDiagrams"));
}

TEST(Paths, AtomicWriteReplacesWholeAndRefusesReadOnlyTargets) {
  auto f = homeFolder() / "x.ini";
  ASSERT_TRUE(writeFileAtomic(f, "one"));
  ASSERT_TRUE(writeFileAtomic(f, "two"));
  EXPECT_EQ(*readFile(f), "two");
  std::filesystem::permissions(f, std::filesystem::perms::owner_read);
  std::string why;
  EXPECT_FALSE(writeFileAtomic(f, "three", std::filesystem::perms::owner_read, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(*readFile(f), "two");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(homeFolder()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary left behind
  EXPECT_FALSE(writeFileAtomic(homeFolder() / "missing" / "x", "y"));
}

TEST(Paths, AtomicWriteRemovesTheLeftoversOfKilledWrites) {
  // What a kill between writing the temporary file and the rename leaves behind.
  const auto home = homeFolder();
  for (const char* name : {"Config.ini.tmp123", "Config.ini.tmp987654321"})
    test::writeText(home / name, "half");
  // Not ours, or not of this file: kept.
  const char* kept[] = {"Config.ini.tmp", "Config.ini.tmp12a", "Config.ini.tmpx1",
                        "Presets.ini.tmp55", "xConfig.ini.tmp7", "Config.ini.bak"};
  for (const char* name : kept) test::writeText(home / name, "other");
  std::filesystem::create_directory(home / "Config.ini.tmp42");

  ASSERT_TRUE(writeFileAtomic(home / "Config.ini", "whole"));
  EXPECT_EQ(*readFile(home / "Config.ini"), "whole");
  EXPECT_FALSE(std::filesystem::exists(home / "Config.ini.tmp123"));
  EXPECT_FALSE(std::filesystem::exists(home / "Config.ini.tmp987654321"));
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(home / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(home / "Config.ini.tmp42"));
}

// The names a folder holds, sorted.
std::vector<std::string> namesIn(const stdfs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : stdfs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Every name the folder's file system can hold is written whole, by a save and by a copy, also
// where the temporary file's usual "<name>.tmpNNN" would not fit, and a name of letters of two
// bytes each; nothing is left beside it. One byte more fails as the system refuses the name, and
// leaves nothing.
TEST(Paths, AtomicWriteTakesEveryNameTheFolderCanHold) {
  const auto dir = homeFolder() / "C" / "Cutlists";
  stdfs::create_directories(dir);
  test::writeText(homeFolder() / "C" / "src.tdb", "copied");
  const size_t longest = longestFileName(dir);
  ASSERT_GE(longest, 32u);
  std::string accented;
  while (accented.size() + 2 <= longest) accented += "\u00e9";
  accented.resize(longest, 'e');
  std::vector<std::string> names{accented};
  for (const size_t length : {longest - 13, longest - 12, longest - 4, longest})
    names.push_back(std::string(length - 4, 'A') + ".tdb");
  for (const auto& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    std::string why;
    EXPECT_TRUE(writeFileAtomic(dir / name, "whole", stdfs::perms::owner_all, &why)) << why;
    EXPECT_TRUE(writeFileAtomic(dir / name, "again", stdfs::perms::owner_all, &why)) << why;
    EXPECT_EQ(readFile(dir / name), "again");
    EXPECT_TRUE(copyFile("C:\\src.tdb", "C:\\Cutlists\\" + name));
    EXPECT_EQ(readFile(dir / name), "copied");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
    stdfs::remove(dir / name);
  }
  const std::string tooLong = std::string(longest - 3, 'A') + ".tdb";
  std::string why;
  EXPECT_FALSE(writeFileAtomic(dir / tooLong, "whole", stdfs::perms::owner_all, &why));
  EXPECT_EQ(why, "File name too long: C:\\Cutlists\\" + tooLong);
  EXPECT_FALSE(copyFile("C:\\src.tdb", "C:\\Cutlists\\" + tooLong));
  EXPECT_TRUE(namesIn(dir).empty());
}

// A write killed before its rename (here by the system, for writing past the size its process
// may write) leaves its temporary file and never the target, whatever the length of the name.
// The next save of that file removes its leftovers and keeps those of another file whose long
// name starts alike.
TEST(Paths, AtomicWriteRemovesTheLeftoversOfKilledWritesOfLongNames) {
  const auto dir = homeFolder();
  const size_t longest = longestFileName(dir);
  ASSERT_GE(longest, 32u);
  const auto killedWrite = [](const stdfs::path& target) {
    const pid_t child = fork();
    if (child == 0) {
      const rlimit small{16, 16}, noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      setrlimit(RLIMIT_FSIZE, &small);
      writeFileAtomic(target, std::string(4096, 'x'));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
  };
  const std::string first = std::string(longest - 4, 'L') + ".tdb";
  const std::string second = std::string(longest - 5, 'L') + "M.tdb";
  std::string accented;
  while (accented.size() + 2 <= longest) accented += "\u00e9";
  for (const auto& name : {first, first, second, accented}) ASSERT_TRUE(killedWrite(dir / name));
  const auto leftovers = namesIn(dir);
  ASSERT_EQ(leftovers.size(), 4u);
  for (const auto& name : leftovers) {
    EXPECT_LE(name.size(), longest);
    EXPECT_NE(name.find(".tmp"), std::string::npos) << name;
    // Cut between two letters, never inside one.
    if (name.front() != 'L') {
      EXPECT_EQ(name.find('~') % 2, 0u) << name;
    }
  }

  ASSERT_TRUE(writeFileAtomic(dir / first, "whole"));
  auto left = namesIn(dir);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(std::count(left.begin(), left.end(), first), 1);
  ASSERT_TRUE(writeFileAtomic(dir / second, "whole"));
  ASSERT_TRUE(writeFileAtomic(dir / accented, "whole"));
  std::vector<std::string> saved{first, second, accented};
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(namesIn(dir), saved);
}

TEST(Paths, CopyReplacesTheTarget) {
  test::writeText(homeFolder() / "C" / "a.mdb", "new");
  test::writeText(homeFolder() / "C" / "Cutlists" / "b.mdb", "old");
  EXPECT_TRUE(copyFile("C:\\a.mdb", "C:\\Cutlists\\b.mdb"));
  EXPECT_EQ(test::readText(homeFolder() / "C" / "Cutlists" / "b.mdb"), "new");
  EXPECT_FALSE(copyFile("C:\\missing.mdb", "C:\\Cutlists\\c.mdb"));
}

// What a path holds: a file's text, "/" for a folder, "-" for nothing.
std::string state(const stdfs::path& p) {
  if (stdfs::is_directory(p)) return "/";
  return stdfs::exists(p) ? test::readText(p) : "-";
}

// Each operation refused on one file: the call fails and leaves the file as it was (no
// temporary file beside it), the same call on another file works, and once the faults are
// cleared the chosen file works too.
TEST(FileFaults, ARefusedOperationFailsOnTheChosenFileOnly) {
  struct Case {
    const char* name;
    Op op;
    const char* before;  // as state() shows it
    std::function<bool(const stdfs::path&)> act;
    const char* after;
  };
  auto save = [](const stdfs::path& f) { return writeFileAtomic(f, "new"); };
  const Case cases[] = {
      {"create a new file", Op::Open, "-", save, "new"},
      {"replace: open", Op::Open, "old", save, "new"},
      {"replace: write", Op::Write, "old", save, "new"},
      {"replace: rename", Op::Rename, "old", save, "new"},
      {"copy onto", Op::Rename, "old",
       [](auto& f) { return copyFile((homeFolder() / "src").string(), f.string()); }, "copied"},
      {"append: open", Op::Open, "old", [](auto& f) { return appendFile(f, "+"); }, "old+"},
      {"append: write", Op::Write, "old", [](auto& f) { return appendFile(f, "+"); }, "old+"},
      {"append to a new file", Op::Open, "-", [](auto& f) { return appendFile(f, "+"); }, "+"},
      {"make a folder", Op::Open, "-", [](auto& f) { return makeFolder(f.string()); }, "/"},
      {"delete", Op::Remove, "old", [](auto& f) { return deleteFile(f.string()); }, "-"},
      {"read", Op::Read, "old", [](auto& f) { return readFile(f).has_value(); }, "old"},
  };
  test::writeText(homeFolder() / "src", "copied");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = homeFolder() / std::to_string(++n);
    stdfs::create_directories(dir);
    const auto chosen = dir / "chosen", other = dir / "other";
    for (const auto& f : {chosen, other})
      if (std::string(c.before) != "-") test::writeText(f, c.before);
    failForTests(c.op, dir / "." / "chosen");  // matched once resolved

    EXPECT_FALSE(c.act(chosen));
    EXPECT_EQ(state(chosen), c.before);
    EXPECT_TRUE(c.act(other));
    EXPECT_EQ(state(other), c.after);
    const auto held = std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator());
    EXPECT_EQ(held, (state(chosen) != "-") + (state(other) != "-"));

    clearFaultsForTests();
    EXPECT_TRUE(c.act(chosen));
    EXPECT_EQ(state(chosen), c.after);
  }
}

TEST(FileFaults, ARefusedSaveSaysWhatTheSystemSays) {
  const auto f = homeFolder() / "x.ini";
  for (Op op : {Op::Open, Op::Write, Op::Rename}) {
    clearFaultsForTests();
    failForTests(op, f);
    std::string why;
    EXPECT_FALSE(writeFileAtomic(f, "x", stdfs::perms::owner_all, &why));
    EXPECT_EQ(why, "Permission denied: " + f.string());
  }
  // A file on drive C: is named as the operator knows it.
  clearFaultsForTests();
  const auto list = homeFolder() / "C" / "Cutlists" / "p11.tdb";
  stdfs::create_directories(list.parent_path());
  failForTests(Op::Write, list);
  std::string why;
  EXPECT_FALSE(writeFileAtomic(list, "x", stdfs::perms::owner_all, &why));
  EXPECT_EQ(why, "Permission denied: C:\\Cutlists\\p11.tdb");
  EXPECT_FALSE(
      writeFileAtomic(homeFolder() / "C" / "Gone" / "a.csv", "x", stdfs::perms::owner_all, &why));
  EXPECT_EQ(why, "Path not found: C:\\Gone");
  clearFaultsForTests();
}

TEST(FileFaults, TheOldUnreadableSwitchIsTheReadFault) {
  test::writeText(homeFolder() / "a", "a");
  test::writeText(homeFolder() / "b", "b");
  setUnreadableForTests(homeFolder() / "a");
  setUnreadableForTests(homeFolder() / "b");  // replaces the first
  EXPECT_TRUE(readFile(homeFolder() / "a"));
  EXPECT_FALSE(readFile(homeFolder() / "b"));
  setUnreadableForTests({});
  EXPECT_TRUE(readFile(homeFolder() / "b"));
}

}  // namespace
}  // namespace tsst::fs
