// Known part names and materials over a real PLPDef.mdb built from the delivered default.
#include "parts_processor/editing/known_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

using db::Connection;
using V = std::vector<std::string>;

// Each test works on a fresh copy of the default database. file() and path() name the same file,
// once as a real path under the test home and once as the Windows text KnownNames is given. The
// copy in SetUp fails if the target already exists, so every test needs a home without one.
class KnownNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(test::home() / "C" / "Data");
    std::filesystem::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", file());
  }
  static std::filesystem::path file() { return test::home() / "C" / "Data" / "PLPDef.mdb"; }
  static std::string path() { return "C:\\Data\\PLPDef.mdb"; }
  // Every call opens a connection of its own, so the counts below come from what is stored in the
  // file and not from the state of the KnownNames under test.
  std::shared_ptr<Connection> db() { return Connection::open(file().string(), db::Origin::Own); }
  void addParts(const V& names) {
    auto c = db();
    for (const auto& n : names) c->execute("INSERT INTO tblPartsCriteria (Part) VALUES (?)", {n});
  }
  long count(const char* sql, const std::vector<db::Value>& p = {}) {
    return static_cast<long>(db()->scalar(sql, p).toLong());
  }
  test::ScriptedNotices boxes;
};

TEST_F(KnownNamesTest, ListsComeSortedWithoutRegardToCase) {
  addParts({"shelf", "Back", "DOOR", "apron", "A_side", "Ab"});
  db()->execute("INSERT INTO tblMaterials (Material) VALUES ('oak'), ('Birch')");
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  names.OpenPartsCriteria();
  names.OpenMaterials();
  ASSERT_TRUE(names.PartNames());
  // "A_side" before "Ab" pins how case is ignored: in small letters '_' (95) sorts before 'b'
  // (98), while in capitals 'B' (66) would sort before '_'.
  EXPECT_EQ(*names.PartNames(), (V{"A_side", "Ab", "apron", "Back", "DOOR", "shelf"}));
  EXPECT_EQ(*names.MaterialNames(), (V{"Birch", "oak"}));
  // A name inserted into the list takes the place a new reading gives it.
  for (const char* n : {"a", "A_", "aZ", "b", "zz", "Do"}) {
    // Each pass puts one name into a copy of the list by SortedPlace and into the table, then
    // compares the two orders. "aZ", for instance, must land between "apron" and "Back". The names
    // pile up, so later passes test against a longer list.
    V list = *names.PartNames();
    list.insert(list.begin() + static_cast<long>(SortedPlace(list, n)), n);
    addParts({n});
    names.OpenPartsCriteria();
    EXPECT_EQ(list, *names.PartNames()) << n;
  }
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(KnownNamesTest, EmptyTablesGiveEmptyLists) {
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  names.OpenPartsCriteria();
  names.OpenMaterials();
  // An open list with no names differs from a list that is not open: the first is an empty vector,
  // the second nullopt.
  ASSERT_TRUE(names.PartNames() && names.MaterialNames());
  EXPECT_TRUE(names.PartNames()->empty());
  EXPECT_TRUE(names.MaterialNames()->empty());
}

TEST_F(KnownNamesTest, NullNameIsPassedOver) {
  // An older database whose table lets a row hold no name.
  {
    auto c = db();
    // The table is built again without any rule against NULL, so that the NULL row below can be
    // stored at all.
    c->execute("DROP TABLE tblMaterials");
    c->execute("CREATE TABLE tblMaterials (MaterialID INTEGER PRIMARY KEY, Material TEXT)");
    c->execute("INSERT INTO tblMaterials (Material) VALUES ('pine'), (NULL), ('ash')");
  }
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  names.OpenMaterials();
  ASSERT_TRUE(names.MaterialNames());
  // Three rows give two names: the NULL row leaves no empty entry behind and, as the next check
  // shows, raises no notice.
  EXPECT_EQ(*names.MaterialNames(), (V{"ash", "pine"}));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(KnownNamesTest, RegistrationAddsANewNameOnceInAnyLetterCase) {
  addParts({"Shelf"});
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  names.CheckForNewPart("Shelf");
  names.CheckForNewPart("SHELF");
  // Both calls find the row "Shelf" already there, so the count stays at the one row added above.
  EXPECT_EQ(count("SELECT count(*) FROM tblPartsCriteria"), 1);
  names.CheckForNewPart("Door");
  names.CheckForNewPart("door");
  names.CheckForNewPart("Door");
  // Three more calls add one row, "Door"; "door" is found in the other letter case and the
  // repeated "Door" as it stands.
  EXPECT_EQ(count("SELECT count(*) FROM tblPartsCriteria"), 2);
  // Only the name is set: the other columns take the table's defaults.
  auto rs = db::Recordset::query(db(), "SELECT * FROM tblPartsCriteria WHERE Part = 'Door'");
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_TRUE(rs.value("Valid_Part").toBool());
  EXPECT_FALSE(rs.value("Switch_Dims").toBool());
  EXPECT_EQ(rs.value("Process").toLong(), 1);
  // "NONE" is a material like any other; a name is stored as given, blanks and all.
  names.CheckForNewMaterial("NONE");
  names.CheckForNewMaterial(" Oak ");
  // The IN list compares the exact text, so " Oak " is counted only if its blanks were stored with
  // it.
  EXPECT_EQ(count("SELECT count(*) FROM tblMaterials WHERE Material IN ('NONE', ' Oak ')"), 2);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(KnownNamesTest, ApostrophesAndFilterLikeTextsRegisterAsPlainNames) {
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  for (const char* n : {"O'Brien's shelf", "x' OR '1'='1", "50% off_", "O'BRIEN'S SHELF"})
    names.CheckForNewPart(n);
  EXPECT_TRUE(boxes.texts().empty());
  // Four calls leave three rows, because the last name is the first one in capitals. Had the
  // second name been pasted into a condition's text, its OR part would have been true for any row,
  // and the name would have passed as known.
  EXPECT_EQ(count("SELECT count(*) FROM tblPartsCriteria"), 3);
  // The name is bound as a parameter here too, so the check itself does not depend on quoting.
  EXPECT_EQ(count("SELECT count(*) FROM tblPartsCriteria WHERE Part = ?", {"x' OR '1'='1"}), 1);
  names.CheckForNewMaterial("Bird's-eye maple");
  names.CheckForNewMaterial("BIRD'S-EYE MAPLE");
  EXPECT_EQ(count("SELECT count(*) FROM tblMaterials"), 1);
}

TEST_F(KnownNamesTest, MissingDatabaseIsReportedByEveryStep) {
  std::filesystem::remove(file());
  KnownNames names([] { return path(); }, boxes);
  names.Connect();
  names.OpenPartsCriteria();
  names.OpenMaterials();
  names.CheckForNewPart("Door");
  names.CheckForNewMaterial("Oak");
  const auto texts = boxes.texts();
  // Five steps were called and each shows exactly one notice, in call order; texts[1] therefore
  // belongs to OpenPartsCriteria.
  ASSERT_EQ(texts.size(), 5u);
  for (const auto& t : texts) EXPECT_EQ(t.rfind("Error: ", 0), 0u) << t;
  EXPECT_NE(texts[1].find("3704"), std::string::npos) << texts[1];
  EXPECT_FALSE(names.PartNames());
  EXPECT_FALSE(names.MaterialNames());
  // Connecting must not create the file: an empty new database would hide that the real one is
  // gone.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(KnownNamesTest, RefreshReadsNamesOthersRegistered) {
  KnownNames screen([] { return path(); }, boxes);
  KnownNames other([] { return path(); }, boxes);
  screen.Connect();
  screen.OpenPartsCriteria();
  other.Connect();
  other.CheckForNewPart("Drawer front");
  // The list is a copy taken when it was read, so a name registered through another connection
  // does not show until the list is read again.
  EXPECT_TRUE(screen.PartNames()->empty());
  screen.UpdatePartsCriteriaAfterNewParts();
  EXPECT_EQ(*screen.PartNames(), (V{"Drawer front"}));
}

TEST(SortedNames, MatchingEntryIgnoresCaseAndBlanks) {
  const V entries = {"Apron", " Back ", "DOOR", "Door"};
  EXPECT_EQ(MatchingEntry(entries, "  apron "), 0);
  // The entry's own blanks are trimmed as well as the text's, so " Back " matches "back".
  EXPECT_EQ(MatchingEntry(entries, "back"), 1);
  // Entries 2 and 3 both match once upper-cased; the lower index wins.
  EXPECT_EQ(MatchingEntry(entries, "door"), 2);
  // The whole text must agree; an entry that is only the start of it does not count.
  EXPECT_EQ(MatchingEntry(entries, "Doors"), -1);
  EXPECT_EQ(MatchingEntry({}, "x"), -1);
}

}  // namespace
}  // namespace tsst::parts_processor
