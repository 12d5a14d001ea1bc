// The station's file dialog: its filters pair by pair, its listing of real files in the test's
// TSST_HOME, moving about without leaving drive C:, where it starts, what it makes of typed
// names, and the real window driven under the offscreen platform (typed name and Open, Cancel,
// the replace question), which writes nothing into Qt's shared settings; it and the message box
// come over a modal window kept on top.
#include "platform/msgbox/file_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/fs/paths.h"
#include "platform/msgbox/file_dialog_model.h"
#include "platform/msgbox/msgbox.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"

namespace tsst {
namespace {

namespace stdfs = std::filesystem;
using Names = std::vector<std::string>;
using Kind = FileDialogModel::Outcome::Kind;

const char* kPartsFilter = "Parts Files (*.CSV)|*.CSV|All Files (*.*)|*.*";

stdfs::path drive() { return test::home() / "C"; }

// C:\Cutlists with a parts file, a note, a list, a subfolder and a hidden file; C:\Lists beside.
void layFiles() {
  test::writeText(drive() / "Cutlists" / "orders.csv", "1,2,3\r\n");
  test::writeText(drive() / "Cutlists" / "notes.txt", "not a list\r\n");
  test::writeText(drive() / "Cutlists" / "Kitchen.tdb", "");
  test::writeText(drive() / "Cutlists" / ".hidden.csv", "");
  stdfs::create_directories(drive() / "Cutlists" / "Old");
  stdfs::create_directories(drive() / "Lists");
}

// The filters as each screen hands them: every pair its own type, the first chosen.
TEST(FileFilterTest, EveryPairIsItsOwnFileType) {
  struct Case {
    std::string filter;
    std::vector<FileFilter> types;
  };
  const std::vector<Case> cases = {
      {kPartsFilter, {{"Parts Files (*.CSV)", {"*.CSV"}}, {"All Files (*.*)", {"*.*"}}}},
      {"Tala Vovarar Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*",
       {{"Tala Vovarar Parts Files (*.tdb)", {"*.tdb"}}, {"All Files (*.*)", {"*.*"}}}},
      {"TalaStop Parts List (*.tdb,.csv)|*.tdb;*.csv",
       {{"TalaStop Parts List (*.tdb,.csv)", {"*.tdb", "*.csv"}}}},
      {"EXE (*.exe) or program|*.exe;*", {{"EXE (*.exe) or program", {"*.exe", "*"}}}},
      {"All Files (*.*)|*.*", {{"All Files (*.*)", {"*.*"}}}},
      {"Pictures|", {{"Pictures", {"*"}}}},
      {"", {{"", {"*"}}}},
  };
  for (const auto& c : cases) {
    const auto types = ParseFileFilter(c.filter);
    ASSERT_EQ(types.size(), c.types.size()) << c.filter;
    for (size_t i = 0; i < types.size(); ++i) {
      EXPECT_EQ(types[i].description, c.types[i].description) << c.filter;
      EXPECT_EQ(types[i].patterns, c.types[i].patterns) << c.filter;
    }
  }
  EXPECT_TRUE(MatchesFilePattern("orders.csv", "*.CSV"));
  EXPECT_TRUE(MatchesFilePattern("README", "*.*"));
  EXPECT_TRUE(MatchesFilePattern("p11.tdb", "p??.TDB"));
  EXPECT_FALSE(MatchesFilePattern("orders.csv.bak", "*.csv"));
  EXPECT_FALSE(MatchesFilePattern("notes.txt", "*.csv"));
}

TEST(FileDialogModelTest, ListsTheFolderUnderTheTypeChosen) {
  layFiles();
  FileDialogModel m(FileDialogMode::Open, kPartsFilter, "C:\\Cutlists");
  EXPECT_EQ(m.filterIndex(), 0);
  EXPECT_EQ(m.entries(), (std::vector<FileDialogEntry>{{"Old", true}, {"orders.csv", false}}));
  m.selectFilter(1);
  EXPECT_EQ(m.fileNames(), (Names{"Kitchen.tdb", "notes.txt", "orders.csv"}));
  m.selectFilter(7);  // no such type: the one chosen stays
  EXPECT_EQ(m.filterIndex(), 1);
}

TEST(FileDialogModelTest, StartsInsideDriveCWhateverItIsAsked) {
  layFiles();
  const std::string other = "/tmp/another-station/C/Cutlists";
  struct Case {
    std::string initial;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"C:\\Cutlists", "C:\\Cutlists"},
      {"c:/cutlists/old", "C:\\Cutlists\\Old"},                   // any case, either separator
      {"C:\\Cutlists\\orders.csv", "C:\\Cutlists"},               // a file: its folder
      {(drive() / "Cutlists" / "orders.csv").string(), "C:\\Cutlists"},  // a host path under C:
      {"C:\\Cutlists\\Gone\\Deeper", "C:\\Cutlists"},             // missing: the nearest above
      {"C:\\Gone", "C:\\"},
      {"", "C:\\"},
      {"D:\\Cutlists", "C:\\"},
      {"C:\\..\\..\\etc", "C:\\"},
      {"Cutlists", "C:\\"},
      {other, "C:\\"},                                            // another station's home
      {"/etc", "C:\\"},
      {(test::home() / "ports").string(), "C:\\"},                // TSST_HOME, not drive C:
      {(fs::programFolder() / "PLPDefDefault.mdb").string(), "C:\\"},
  };
  stdfs::create_directories(test::home() / "ports");
  for (const auto& c : cases) {
    FileDialogModel m(FileDialogMode::Open, kPartsFilter, c.initial);
    EXPECT_EQ(m.folderText(), c.shown) << c.initial;
    EXPECT_EQ(m.lookInChain().back(), c.shown) << c.initial;
  }
}

TEST(FileDialogModelTest, NavigationStaysInsideDriveC) {
  layFiles();
  const stdfs::path outside = test::home() / "outside";
  test::writeText(outside / "secret.csv", "");
  stdfs::create_directory_symlink(outside, drive() / "Cutlists" / "Away");
  FileDialogModel m(FileDialogMode::Open, kPartsFilter, "C:\\Cutlists\\Old");
  EXPECT_EQ(m.lookInChain(), (Names{"C:\\", "C:\\Cutlists", "C:\\Cutlists\\Old"}));
  EXPECT_EQ(m.places(), (Names{"C:\\", "C:\\Cutlists", "C:\\Lists"}));
  EXPECT_TRUE(m.up());
  EXPECT_EQ(m.folderText(), "C:\\Cutlists");
  // A link that leads out of the drive is neither listed nor entered.
  EXPECT_EQ(m.entries(), (std::vector<FileDialogEntry>{{"Old", true}, {"orders.csv", false}}));
  EXPECT_FALSE(m.enter("Away"));
  EXPECT_FALSE(m.enter(".."));
  EXPECT_TRUE(m.up());
  EXPECT_TRUE(m.atDriveRoot());
  EXPECT_FALSE(m.up());  // up at C:\ stays
  EXPECT_EQ(m.folderText(), "C:\\");
  for (const std::string& refused : Names{"/tmp", outside.string(), "D:\\", "C:\\..", "C:\\Gone"})
    EXPECT_FALSE(m.go(refused)) << refused;
  EXPECT_EQ(m.folderText(), "C:\\");
  EXPECT_TRUE(m.go("C:\\Lists"));
  EXPECT_EQ(m.folderText(), "C:\\Lists");

  // Typed: a host path, a climb out of the drive, a link out: refused, the folder kept.
  EXPECT_TRUE(m.go("C:\\Cutlists"));
  for (const std::string& typed : Names{(drive() / "Cutlists" / "orders.csv").string(), "..\\..",
                                  "..\\..\\outside\\secret.csv", "Away\\secret.csv",
                                  "\\\\server\\share\\x.csv", "D:\\x.csv"}) {
    const auto o = m.accept(typed);
    EXPECT_EQ(o.kind, Kind::Refused) << typed;
    EXPECT_EQ(o.message, typed + "\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(m.folderText(), "C:\\Cutlists");
  }
  // A folder typed moves there; ".." climbs within the drive.
  EXPECT_EQ(m.accept("Old").kind, Kind::Navigated);
  EXPECT_EQ(m.folderText(), "C:\\Cutlists\\Old");
  EXPECT_EQ(m.accept("..\\..\\Lists").kind, Kind::Navigated);
  EXPECT_EQ(m.folderText(), "C:\\Lists");
}

// A name holding a NUL would be read by the system only up to the NUL ("..\0" as "..", which
// from C:\ is TSST_HOME itself): entered, gone to or typed, it leads nowhere and the folder shown
// stays; the dialog never stands outside drive C: nor lists what lies there.
TEST(FileDialogModelTest, ANameHoldingANulLeadsNowhere) {
  using namespace std::string_literals;
  layFiles();
  stdfs::create_directories(test::home() / "ports");
  struct Case {
    std::string folder;  // where the dialog stands
    std::string name;
    bool entered;
  };
  const std::vector<Case> cases = {
      {"C:\\", "..\0"s, false},
      {"C:\\", "\0"s, false},
      {"C:\\", "\0.."s, false},
      {"C:\\", "Cutlists\0"s, false},
      {"C:\\", "Cutlists\0.."s, false},
      {"C:\\Cutlists", "..\0"s, false},
      {"C:\\Cutlists", "Old\0"s, false},
      {"C:\\Cutlists", "Old\0\\..\\.."s, false},
      {"C:\\Cutlists", ".."s, false},
      {"C:\\Cutlists", "."s, false},
      {"C:\\Cutlists", ""s, false},
      {"C:\\Cutlists", "Old\\.."s, false},
      {"C:\\Cutlists", "Old"s, true},
      {"C:\\", "Lists"s, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (char ch : c.name) shown += ch ? std::string(1, ch) : "\\0";
    SCOPED_TRACE(c.folder + " " + shown);
    FileDialogModel m(FileDialogMode::Open, "All Files (*.*)|*.*", c.folder);
    ASSERT_EQ(m.folderText(), c.folder);
    const std::string there = c.folder + (m.atDriveRoot() ? "" : "\\") + c.name;
    EXPECT_EQ(m.enter(c.name), c.entered);
    EXPECT_EQ(m.folderText(), c.entered ? there : c.folder);
    for (const auto& e : m.entries()) EXPECT_NE(e.name, "ports");
    if (c.name.find('\0') == std::string::npos) continue;
    // Gone to or typed, alone or in the station's form, a name holding a NUL leads nowhere.
    EXPECT_FALSE(m.go(there));
    EXPECT_NE(m.accept(c.name).kind, Kind::Navigated);
    EXPECT_NE(m.accept(there).kind, Kind::Navigated);
    EXPECT_EQ(m.folderText(), c.folder);
  }
  // Nor is a file's name holding one chosen, to open or to save.
  for (const FileDialogMode mode : {FileDialogMode::Open, FileDialogMode::Save}) {
    FileDialogModel m(mode, "All Files (*.*)|*.*", "C:\\Cutlists");
    for (const std::string& name : {"orders.csv\0"s, "orders.csv\0.txt"s, "new.csv\0"s})
      EXPECT_EQ(m.accept(name).kind, Kind::Refused);
  }
}

TEST(FileDialogModelTest, TypedNamesLeadToHostPathsOfExistingFiles) {
  layFiles();
  const auto orders = (drive() / "Cutlists" / "orders.csv").string();
  FileDialogModel m(FileDialogMode::Open, kPartsFilter, "C:\\Cutlists");
  auto o = m.accept("ORDERS.CSV");  // found without regard to case
  EXPECT_EQ(o.kind, Kind::Chosen);
  EXPECT_EQ(o.paths, Names{orders});
  o = m.accept("C:\\Cutlists\\orders.csv");
  EXPECT_EQ(o.paths, Names{orders});
  o = m.accept("missing.csv");
  EXPECT_EQ(o.kind, Kind::Refused);
  EXPECT_EQ(o.message, "missing.csv\nFile not found.\nCheck the file name and try again.");
  EXPECT_EQ(m.accept("  ").message, "");  // nothing typed: nothing said
  EXPECT_EQ(m.accept("\"orders.csv\" \"notes.txt\"").kind, Kind::Refused);  // one file only

  FileDialogModel many(FileDialogMode::OpenMany, kPartsFilter, "C:\\Cutlists");
  o = many.accept("\"orders.csv\" \"notes.txt\"");
  EXPECT_EQ(o.kind, Kind::Chosen);
  EXPECT_EQ(o.paths, (Names{orders, (drive() / "Cutlists" / "notes.txt").string()}));
}

TEST(FileDialogModelTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  layFiles();
  FileDialogModel m(FileDialogMode::Save, "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*",
                    "C:\\Cutlists", "tdb");
  auto o = m.accept("Kitchen");
  EXPECT_EQ(o.kind, Kind::AskReplace);
  EXPECT_EQ(o.paths, Names{(drive() / "Cutlists" / "Kitchen.tdb").string()});
  EXPECT_EQ(o.message, "C:\\Cutlists\\Kitchen.tdb already exists.\nDo you want to replace it?");
  o = m.accept("Bathroom");
  EXPECT_EQ(o.kind, Kind::Chosen);
  EXPECT_EQ(o.paths, Names{(drive() / "Cutlists" / "Bathroom.tdb").string()});
  o = m.accept("Gone\\Bathroom");
  EXPECT_EQ(o.kind, Kind::Refused);
  EXPECT_EQ(o.message, "Gone\\Bathroom\nPath does not exist.\nCheck the path and try again.");
  EXPECT_EQ(m.accept("..\\..\\x").kind, Kind::Refused);

  // A link left dangling towards a file outside TSST_HOME: a save through it would create that
  // file, so the name is refused as any path out of the drive is, typed with its extension or
  // given it by the dialog; it is not listed either.
  const stdfs::path outside = test::home().parent_path() / (test::home().filename().string() + "-out");
  stdfs::create_directories(outside);
  stdfs::create_symlink(outside / "new.tdb", drive() / "Cutlists" / "dangle.tdb");
  for (const std::string& typed : Names{"dangle.tdb", "dangle", "C:\\Cutlists\\DANGLE.TDB"}) {
    o = m.accept(typed);
    EXPECT_EQ(o.kind, Kind::Refused) << typed;
    EXPECT_EQ(o.message, typed + "\nPath does not exist.\nCheck the path and try again.");
  }
  EXPECT_EQ(m.entries(), (std::vector<FileDialogEntry>{{"Old", true}, {"Kitchen.tdb", false}}));
  EXPECT_FALSE(stdfs::exists(outside / "new.tdb"));
  stdfs::remove_all(outside);
}

// A name Windows cannot give a file is refused to Save, saying why, in the name part alone (the
// folders of a typed path are not judged, and "a:b" names drive A: as before); files stored
// under such names are still listed and opened, and refused only to be written again.
TEST(FileDialogModelTest, SaveRefusesANameAWindowsFileCannotBear) {
  using namespace std::string_literals;
  layFiles();
  enum class Then { Chosen, NotValid, Device, PathNotFound };
  const struct {
    std::string typed;
    Then then;
  } cases[] = {
      {"*", Then::NotValid},
      {"?.tdb", Then::NotValid},
      {"a<b", Then::NotValid},
      {"a>b", Then::NotValid},
      {"a|b", Then::NotValid},
      {"a\"b", Then::NotValid},
      {"Job?", Then::NotValid},
      {"Old\\a:b", Then::NotValid},
      {"C:\\Cutlists\\a*b.tdb", Then::NotValid},
      {"a\tb", Then::NotValid},
      {"a\x1f"s + "b", Then::NotValid},
      {"a:b", Then::PathNotFound},
      {"CON", Then::Device},
      {"con.tdb", Then::Device},
      {"Prn", Then::Device},
      {"aux.list.tdb", Then::Device},
      {"NUL", Then::Device},
      {"COM1", Then::Device},
      {"com9.txt", Then::Device},
      {"LPT1", Then::Device},
      {"Old\\lpt9", Then::Device},
      {"C:\\Cutlists\\Nul.tdb", Then::Device},
      {"CONSOLE", Then::Chosen},
      {"icon", Then::Chosen},
      {"AUX1", Then::Chosen},
      {"COM", Then::Chosen},
      {"COM10", Then::Chosen},
      {"LPT0", Then::Chosen},
      {"nul_list", Then::Chosen},
      {"Job 1 (copy); #2 & 50%", Then::Chosen},
      {"Old\\Kitchen", Then::Chosen},
      {"C:\\Cutlists\\Old\\Bath.tdb", Then::Chosen},
  };
  FileDialogModel m(FileDialogMode::Save, "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*",
                    "C:\\Cutlists", "tdb");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto o = m.accept(c.typed);
    switch (c.then) {
      case Then::Chosen:
        EXPECT_EQ(o.kind, Kind::Chosen) << o.message;
        EXPECT_EQ(o.paths.size(), 1u);
        break;
      case Then::NotValid:
        EXPECT_EQ(o.kind, Kind::Refused);
        EXPECT_EQ(o.message, c.typed +
                                 "\nThe file name is not valid.\nA file name cannot hold a control "
                                 "character or any of these: \\ / : * ? \" < > |");
        break;
      case Then::Device:
        EXPECT_EQ(o.kind, Kind::Refused);
        EXPECT_EQ(o.message, c.typed +
                                 "\nThe file name is reserved for a device (CON, PRN, AUX, NUL, "
                                 "COM1 to COM9, LPT1 to LPT9).\nChoose another name and try "
                                 "again.");
        break;
      case Then::PathNotFound:
        EXPECT_EQ(o.kind, Kind::Refused);
        EXPECT_EQ(o.message, c.typed + "\nPath does not exist.\nCheck the path and try again.");
        break;
    }
    EXPECT_EQ(m.folderText(), "C:\\Cutlists");
  }

  // Stored under such names, files are listed and opened as before; saved over, refused.
  test::writeText(drive() / "Cutlists" / "Job?.tdb", "");
  test::writeText(drive() / "Cutlists" / "con.tdb", "");
  FileDialogModel open(FileDialogMode::Open, "Parts Files (*.tdb)|*.tdb", "C:\\Cutlists");
  EXPECT_EQ(open.fileNames(), (Names{"con.tdb", "Job?.tdb", "Kitchen.tdb"}));
  for (const std::string name : {"Job?.tdb", "con.tdb"}) {
    const auto o = open.accept(name);
    EXPECT_EQ(o.kind, Kind::Chosen) << name;
    EXPECT_EQ(o.paths, Names{(drive() / "Cutlists" / name).string()});
    EXPECT_EQ(m.accept(name).kind, Kind::Refused) << name;
  }
}

// A typed path that ends in a separator, or in "." or "..", names a folder: one that exists is
// entered, to open or to save; any other is refused as a path that does not exist, whatever the
// name before the separator, and no file is chosen in its stead (neither "con.tdb" for "con\"
// nor the existing Kitchen.tdb for "Kitchen.tdb\").
TEST(FileDialogModelTest, ANameEndingInASeparatorNamesAFolderNeverAFile) {
  layFiles();
  enum class Then { Entered, PathNotFound };
  const struct {
    std::string typed;
    Then then;
  } cases[] = {
      {"C:\\Cutlists\\q?x\\", Then::PathNotFound},
      {"con\\", Then::PathNotFound},
      {"p|x/", Then::PathNotFound},
      {"lpt1.x\\", Then::PathNotFound},
      {"a?b\\.", Then::PathNotFound},
      {"con\\x\\..", Then::PathNotFound},
      {"New\\\\", Then::PathNotFound},
      {"Kitchen\\", Then::PathNotFound},
      {"Kitchen.tdb\\", Then::PathNotFound},
      {"orders.csv/", Then::PathNotFound},
      {"D:", Then::PathNotFound},
      {"Old\\", Then::Entered},
      {"C:\\Cutlists\\Old/", Then::Entered},
      {"Old\\.", Then::Entered},
      {"Old\\x\\..", Then::Entered},
  };
  for (const FileDialogMode mode : {FileDialogMode::Save, FileDialogMode::Open}) {
    for (const auto& c : cases) {
      SCOPED_TRACE((mode == FileDialogMode::Save ? "save " : "open ") + c.typed);
      FileDialogModel m(mode, "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*", "C:\\Cutlists",
                        mode == FileDialogMode::Save ? "tdb" : "");
      const auto o = m.accept(c.typed);
      EXPECT_TRUE(o.paths.empty());
      if (c.then == Then::Entered) {
        EXPECT_EQ(o.kind, Kind::Navigated);
        EXPECT_EQ(m.folderText(), "C:\\Cutlists\\Old");
      } else {
        EXPECT_EQ(o.kind, Kind::Refused);
        EXPECT_EQ(o.message, c.typed + "\nPath does not exist.\nCheck the path and try again.");
        EXPECT_EQ(m.folderText(), "C:\\Cutlists");
      }
    }
  }
}

// A save's name the folder's file system cannot hold is refused in the dialog, saying why, the
// extension the dialog adds counted, in bytes as the system counts them; the longest name that
// fits is chosen, typed alone, with its extension or below a folder, and so is it when the
// dialog adds no extension (the work order's). A file saved with a companion beside it under its
// name and a suffix (a list: a database's "-journal") leaves the room for that name too, whatever
// its extension, and the limit told is that file's. The name refused is shown by its start and
// its end, each cut between two letters.
TEST(FileDialogModelTest, SaveRefusesANameLongerThanAFileCanHold) {
  layFiles();
  const size_t longest = fs::longestFileName(drive() / "Cutlists");
  ASSERT_GE(longest, 64u);
  const std::string a(longest - 4, 'A');  // with ".tdb", the longest name that fits
  const std::string shownA = std::string(30, 'A') + "..." + std::string(29, 'A') + "B";
  // Letters of two bytes each, made up with plain ones to the longest name that fits.
  const auto accents = [](size_t n) {
    std::string out;
    while (n--) out += "\u00e9";
    return out;
  };
  const size_t pad = (longest - 4) % 2 ? 1 : 2;
  const std::string accented = accents((longest - 4 - pad) / 2) + std::string(pad, 'e');
  // A list's: with ".tdb" and room for its journal's "-journal", the longest that fits.
  const std::string journal = "-journal";
  const std::string j(longest - journal.size() - 4, 'J');
  const struct {
    std::string typed;
    std::string extension;
    std::string shown;           // empty: chosen
    std::string companion = "";  // the suffix of what the file needs beside it
  } cases[] = {
      {a, "tdb", ""},
      {a + "B", "tdb", shownA},
      {a + ".tdb", "tdb", ""},
      {a + "B.tdb", "tdb", std::string(30, 'A') + "..." + std::string(25, 'A') + "B.tdb"},
      {"Old\\" + a, "tdb", ""},
      {"C:\\Cutlists\\Old\\" + a + "B",
       "tdb",
       "C:\\Cutlists\\Old\\" + std::string(14, 'A') + "..." + std::string(29, 'A') + "B"},
      {accented, "tdb", ""},
      {"x" + accented, "tdb", "x" + accents(14) + "..." + accents(14) + std::string(pad, 'e')},
      {a + "BCDE", "", ""},
      {a + "BCDEF", "", std::string(30, 'A') + "..." + std::string(25, 'A') + "BCDEF"},
      {j, "tdb", "", journal},
      {j + "K", "tdb", std::string(30, 'J') + "..." + std::string(29, 'J') + "K", journal},
      {"Old\\" + j + ".tdb", "tdb", "", journal},
      {j + "K.v2", "tdb", "", journal},
      {j + "KL.v2", "tdb", std::string(30, 'J') + "..." + std::string(25, 'J') + "KL.v2", journal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.typed.size()) + " bytes: " + c.typed.substr(0, 20) + " " +
                 c.companion);
    FileDialogModel m(FileDialogMode::Save, "Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*",
                      "C:\\Cutlists", c.extension, c.companion);
    const auto o = m.accept(c.typed);
    EXPECT_EQ(m.folderText(), "C:\\Cutlists");
    const size_t limit = longest - c.companion.size();
    if (c.shown.empty()) {
      EXPECT_EQ(o.kind, Kind::Chosen) << o.message;
      ASSERT_EQ(o.paths.size(), 1u);
      EXPECT_EQ(stdfs::path(o.paths[0]).filename().string().size(), limit);
      continue;
    }
    EXPECT_EQ(o.kind, Kind::Refused);
    EXPECT_TRUE(o.paths.empty());
    EXPECT_EQ(o.message, c.shown + "\nThe file name is too long.\nA file name can hold at most " +
                             std::to_string(limit) +
                             " characters, its extension included;\nan accented letter or other "
                             "special character counts as two or more.\nChoose a shorter name and "
                             "try again.");
  }
}

// ---- The real window ----

// Runs `drive` on the dialog once it is up (the modal loop turning), then returns.
void whenShown(std::function<void(QWidget*)> drive) {
  QTimer::singleShot(0, [drive = std::move(drive)] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    if (dialog->objectName() != "FileDialog") {  // another dialog: closed, so the test goes on
      ADD_FAILURE() << "shown: " << dialog->metaObject()->className();
      dialog->close();
      return;
    }
    drive(dialog);
  });
}

Names itemsOf(QListWidget* list) {
  Names out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

Names itemsOf(QComboBox* box) {
  Names out;
  for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
  return out;
}

// Every text the dialog shows.
Names textsOf(QWidget* dialog) {
  Names out{dialog->windowTitle().toStdString()};
  for (auto* l : dialog->findChildren<QLabel*>()) out.push_back(l->text().toStdString());
  for (auto* e : dialog->findChildren<QLineEdit*>()) out.push_back(e->text().toStdString());
  for (auto* b : dialog->findChildren<QPushButton*>()) out.push_back(b->text().toStdString());
  for (auto* c : dialog->findChildren<QComboBox*>())
    for (auto& t : itemsOf(c)) out.push_back(t);
  for (auto* l : dialog->findChildren<QListWidget*>())
    for (auto& t : itemsOf(l)) out.push_back(t);
  return out;
}

// Qt works out once in a process where its shared settings (QtProject.conf) live: pointed, before
// anything runs, into a folder of this program's own, removed at the end.
class QtSharedSettings : public ::testing::Environment {
 public:
  QtSharedSettings() {
    char pattern[] = "/tmp/tsst-qt-config-XXXXXX";
    folder() = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    stdfs::remove_all(folder(), ec);
  }
  static stdfs::path file() { return folder() / "QtProject.conf"; }

 private:
  static stdfs::path& folder() {
    static stdfs::path f;
    return f;
  }
};
[[maybe_unused]] ::testing::Environment* const kQtSharedSettings =
    ::testing::AddGlobalTestEnvironment(new QtSharedSettings);

class FileDialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layFiles();
    // The place checked is where Qt would write.
    ASSERT_EQ(stdfs::path(QSettings(QSettings::UserScope, "QtProject").fileName().toStdString()),
              QtSharedSettings::file());
    std::error_code ec;
    stdfs::remove(QtSharedSettings::file(), ec);
  }
  void TearDown() override { EXPECT_FALSE(stdfs::exists(QtSharedSettings::file())); }
};

TEST_F(FileDialogWindowTest, ListsEachTypeInTheStationsFormAndOpensTheNameTyped) {
  Names firstType, allFiles, places, lookIn, shown;
  whenShown([&](QWidget* d) {
    auto* files = d->findChild<QListWidget*>("lstFiles");
    firstType = itemsOf(files);
    test::choose(d->findChild<QComboBox*>("cmbFileType"), "All Files (*.*)");
    allFiles = itemsOf(files);
    places = itemsOf(d->findChild<QListWidget*>("lstPlaces"));
    lookIn = itemsOf(d->findChild<QComboBox*>("cmbLookIn"));
    shown = textsOf(d);
    QTest::keyClicks(d->findChild<QLineEdit*>("txtFileName"), "notes.txt");
    test::click(d, "cmdOpen");
  });
  const auto chosen = OpenFileDialog({kPartsFilter, "Open Delimited Parts File", "C:\\Cutlists"});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, (drive() / "Cutlists" / "notes.txt").string());
  EXPECT_EQ(firstType, (Names{"Old", "orders.csv"}));
  EXPECT_EQ(allFiles, (Names{"Old", "Kitchen.tdb", "notes.txt", "orders.csv"}));
  EXPECT_EQ(places, (Names{"C:\\", "C:\\Cutlists", "C:\\Lists"}));
  EXPECT_EQ(lookIn, (Names{"C:\\", "C:\\Cutlists"}));
  for (const auto& text : shown)
    EXPECT_EQ(text.find(test::home().string()), std::string::npos) << text;
  EXPECT_FALSE(stdfs::exists(QtSharedSettings::file()));  // nothing kept in Qt's settings
}

TEST_F(FileDialogWindowTest, ARefusedStartIsCAndCancelChoosesNothing) {
  const std::string other = "/tmp/another-station-" + test::home().filename().string();
  test::writeText(stdfs::path(other) / "C" / "Cutlists" / "theirs.csv", "");
  std::string lookIn;
  Names listed;
  bool upEnabled = true;
  whenShown([&](QWidget* d) {
    lookIn = d->findChild<QComboBox*>("cmbLookIn")->currentText().toStdString();
    listed = itemsOf(d->findChild<QListWidget*>("lstFiles"));
    upEnabled = d->findChild<QPushButton*>("cmdUp")->isEnabled();
    test::click(d, "cmdCancel");
  });
  EXPECT_FALSE(OpenFileDialog({kPartsFilter, "", other + "/C/Cutlists"}));
  EXPECT_EQ(lookIn, "C:\\");
  EXPECT_EQ(listed, (Names{"Cutlists", "Lists"}));
  EXPECT_FALSE(upEnabled);
  std::error_code ec;
  stdfs::remove_all(other, ec);

  // Going up and into a folder by the list, then a typed name refused and kept.
  ScriptedMessageBoxes boxes;
  whenShown([&](QWidget* d) {
    auto* files = d->findChild<QListWidget*>("lstFiles");
    files->setCurrentRow(0);
    emit files->itemActivated(files->item(0));  // Cutlists, as a double click enters it
    QTest::keyClicks(d->findChild<QLineEdit*>("txtFileName"), "..\\..\\x.csv");
    test::click(d, "cmdOpen");
    listed = itemsOf(files);
    test::click(d, "cmdCancel");
  });
  EXPECT_FALSE(OpenFileDialog({kPartsFilter, "Open", ""}));
  EXPECT_EQ(listed, (Names{"Old", "orders.csv"}));
  ASSERT_EQ(boxes.texts(), Names{"..\\..\\x.csv\nPath does not exist.\nCheck the path and try again."});
  EXPECT_FALSE(stdfs::exists(QtSharedSettings::file()));
}

// The open dialog offers the name it is given in its file-name box: a file's path in the
// station's form is opened by Open alone, also after the operator has moved to another folder.
TEST_F(FileDialogWindowTest, OpenOffersTheNameGivenInItsNameBox) {
  std::string offered, lookIn;
  whenShown([&](QWidget* d) {
    offered = d->findChild<QLineEdit*>("txtFileName")->text().toStdString();
    lookIn = d->findChild<QComboBox*>("cmbLookIn")->currentText().toStdString();
    test::click(d, "cmdUp");
    test::click(d, "cmdOpen");
    if (d->isVisible()) test::click(d, "cmdCancel");  // nothing taken: the test goes on
  });
  FileOpenRequest request{kPartsFilter, "Open", "C:\\Cutlists\\orders.csv", "C:\\Cutlists\\orders.csv"};
  EXPECT_EQ(OpenFileDialog(request), (drive() / "Cutlists" / "orders.csv").string());
  EXPECT_EQ(offered, "C:\\Cutlists\\orders.csv");
  EXPECT_EQ(lookIn, "C:\\Cutlists");
}

// Shown while a window kept on top of the others stands modal (the red box, a screen standing in
// front of every window), the dialog and a message box are kept on top as well, so that they come
// over it; over a plain modal window they are plain windows.
TEST_F(FileDialogWindowTest, ItAndAMessageBoxComeOverAModalWindowKeptOnTop) {
  for (const bool onTop : {false, true}) {
    SCOPED_TRACE(onTop ? "kept on top" : "plain");
    QWidget standing(nullptr, onTop ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window);
    standing.setWindowModality(Qt::ApplicationModal);
    standing.show();
    std::vector<bool> kept;
    const auto note = [&] {
      QWidget* shown = QApplication::activeModalWidget();
      ASSERT_NE(shown, &standing);
      kept.push_back(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      shown->close();
    };
    QTimer::singleShot(0, note);
    EXPECT_FALSE(OpenFileDialog({kPartsFilter, "", "C:\\Cutlists"}));
    QTimer::singleShot(0, note);
    MsgBox("over it");
    EXPECT_EQ(kept, (std::vector<bool>{onTop, onTop}));
  }
}

TEST_F(FileDialogWindowTest, SaveAsksBeforeReplacingAndChoosesSeveralToOpen) {
  ScriptedMessageBoxes boxes;
  boxes.answer(MsgResult::No);
  boxes.answer(MsgResult::Yes);
  whenShown([](QWidget* d) {
    EXPECT_EQ(d->findChild<QLineEdit*>("txtFileName")->text(), "Kitchen");
    test::click(d, "cmdOpen");  // No: the dialog stays
    test::click(d, "cmdOpen");  // Yes
  });
  FileSaveRequest save{"Parts Files (*.tdb)|*.tdb|All Files (*.*)|*.*", "Create Parts File",
                       "C:\\Cutlists", "Kitchen", "tdb"};
  EXPECT_EQ(SaveFileDialog(save), (drive() / "Cutlists" / "Kitchen.tdb").string());
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text,
            "C:\\Cutlists\\Kitchen.tdb already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes.shown()[0].title, std::optional<std::string>("Create Parts File"));

  whenShown([](QWidget* d) {
    auto* files = d->findChild<QListWidget*>("lstFiles");
    test::choose(d->findChild<QComboBox*>("cmbFileType"), "All Files (*.*)");
    files->item(2)->setSelected(true);  // notes.txt
    files->item(3)->setSelected(true);  // orders.csv
    EXPECT_EQ(d->findChild<QLineEdit*>("txtFileName")->text(), "\"notes.txt\" \"orders.csv\"");
    test::click(d, "cmdOpen");
  });
  EXPECT_EQ(OpenFilesDialog({kPartsFilter, "Files", "C:\\Cutlists"}),
            (Names{(drive() / "Cutlists" / "notes.txt").string(),
                   (drive() / "Cutlists" / "orders.csv").string()}));
}

// The places list reads whole, however long the folders in C: are named: each place lies whole in
// the list's view, with no sideways scroll bar. A name longer than half the desktop scrolls
// instead, and the dialog stays on the desktop it opens on whatever the names.
TEST_F(FileDialogWindowTest, ThePlacesListShowsItsLongestEntryWhole) {
  struct Case {
    std::string folder;
    bool whole;
  };
  const Case cases[] = {{"VadadevoruRunTimeFiles", true},
                        {"Kitchen Cabinet Orders Spring 2025 Second Shift", true},
                        {std::string(150, 'W'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    stdfs::create_directories(drive() / c.folder);
    Names places;
    whenShown([&](QWidget* d) {
      QApplication::processEvents();
      auto* list = d->findChild<QListWidget*>("lstPlaces");
      places = itemsOf(list);
      EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()));
      EXPECT_NE(list->horizontalScrollBar()->isVisible(), c.whole);
      const QRect view = list->viewport()->rect();
      for (int i = 0; c.whole && i < list->count(); ++i) {
        const QRect item = list->visualItemRect(list->item(i));
        EXPECT_TRUE(view.contains(item)) << list->item(i)->text().toStdString() << " needs "
                                         << item.right() + 1 << " of " << view.width();
      }
      test::click(d, "cmdCancel");
    });
    OpenFileDialog({kPartsFilter, "Open Delimited Parts File", "C:\\Cutlists"});
    EXPECT_NE(std::find(places.begin(), places.end(), "C:\\" + c.folder), places.end());
    if (c.whole) continue;
    std::error_code ec;
    stdfs::remove_all(drive() / c.folder, ec);
  }
}

// The dialog over a station-sized window, as the operator sees it (tools/screenshots/take.sh).
TEST_F(FileDialogWindowTest, Screenshot) {
  // The station's own folder and a long name among the places.
  stdfs::create_directories(drive() / "VadadevoruRunTimeFiles");
  stdfs::create_directories(drive() / "Kitchen Cabinet Orders Spring 2025");
  for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
    const int w = size.first, h = size.second;  // named, not bound: the lambda below takes them
    const std::string name = "tsst_FileDialog_" + std::to_string(w) + "x" + std::to_string(h);
    whenShown([&](QWidget* d) {
      EXPECT_TRUE(test::CaptionsCutOff(d).empty());
      // Centred over the frame, as Qt places a dialog over the window that opens it.
      QRect inFrame(QPoint(), d->size());
      inFrame.moveCenter(QRect(0, 0, w, h).center());
      EXPECT_TRUE(QRect(0, 0, w, h).contains(inFrame.adjusted(0, -24, 0, 0))) << name;
      // The frame (the station's grey work area) with the dialog, its title bar drawn above it,
      // where it stands over the frame.
      QWidget shot;
      shot.resize(w, h);
      QPixmap picture(w, h);
      picture.fill(QColor(128, 128, 128));
      QPainter painter(&picture);
      const QRect bar(inFrame.left(), inFrame.top() - 24, inFrame.width(), 24);
      painter.fillRect(bar, QColor(0, 0, 128));
      painter.setPen(Qt::white);
      painter.drawText(bar.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, d->windowTitle());
      painter.drawPixmap(inFrame.topLeft(), d->grab());
      painter.setPen(Qt::black);
      painter.drawRect(bar.united(inFrame).adjusted(-1, -1, 0, 0));
      painter.end();
      auto* canvas = new QLabel(&shot);
      canvas->setPixmap(picture);
      canvas->resize(w, h);
      shot.setWindowTitle("TSST");
      test::screenshot(&shot, name + ".png");
      test::click(d, "cmdCancel");
    });
    OpenFileDialog({kPartsFilter, "Open Delimited Parts File", "C:\\Cutlists"});
  }
}

}  // namespace
}  // namespace tsst
