// The import of outside lists into a real copy of the delivered processor database: rejected
// lines in the error window, conversions, unmapped line numbers and quantities, file names, new
// part names and materials.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "parts_processor/conversion/parts_file_import.h"
#include "platform/db/database.h"
#include "tests/support/scripted_notices.h"
#include "platform/vb/vb.h"
#include "tests/support/temp_home.h"

namespace tsst::parts_processor {
namespace {

namespace stdfs = std::filesystem;

// Whole imports run against a copy of the database file, and the stored rows, the error window's
// text and the notices are compared with what each list should give. A test maps columns, writes a
// list, runs the import and reads the rows back through the same connection. map() must come
// before run(), because the import works from the mapping it loaded last. The log, the display
// count and the notices gather in the fixture, so a test with several runs has to allow for what
// earlier ones left.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(data);
    stdfs::create_directories(lists);
    // copy_file without options throws when its target exists, so a test needs a data folder that
    // holds no PLPDef.mdb yet.
    stdfs::copy_file(test::builtProgramFolder() / "PLPDefDefault.mdb", data / "PLPDef.mdb");
    db = db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own);
    import.emplace(db,
                   ImportLog{[this] { log.clear(); }, [this](const std::string& t) { log += t; },
                             [this] { ++displayed; }},
                   boxes);
  }
  // Changes only the rows it names; the others keep the PF_Col they had. A name without a mapping
  // row updates nothing and raises no error. The reload is needed because the line number and
  // quantity flags are derived in LoadMapping.
  void map(const std::vector<std::pair<std::string, long>>& columns) {
    for (const auto& [name, col] : columns)
      db->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?", {col, name});
    import->LoadMapping();
  }
  // Binary mode keeps the line endings and bytes exactly as given. The temporary stream closes at
  // the end of the statement, so the list is complete before an import opens it.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(lists / name, std::ios::binary) << bytes;
  }
  // False does not mean that nothing was stored: one rejected line is enough for it, while the
  // accepted lines stay in the table.
  bool run(const std::string& name, long skip = 0, int option = 0, long ask = 0) {
    return import->OpenCommaDelimitedPartsFile("C:\\Lists\\" + name, name, ",", skip, option, ask);
  }
  // row counts from 0 in the order of insertion. The column name is joined into the SQL, as a
  // parameter could stand only for a value.
  db::Value cell(const std::string& column, long row) {
    return db->scalar("SELECT " + column +
                          " FROM tblPartsFileProcessTemplate ORDER BY ProcessRowID LIMIT 1 OFFSET ?",
                      {row});
  }
  long count(const std::string& sql) { return static_cast<long>(db->scalar(sql).toLong()); }

  const stdfs::path data = test::home() / "C" / "Data";
  const stdfs::path lists = test::home() / "C" / "Lists";
  std::shared_ptr<db::Connection> db;
  std::string log;
  // Rises at the end of a run that rejected a line; a run ended by an error never reaches the
  // display call.
  int displayed = 0;
  // Answers the import's questions; whileAsked runs while a question is open.
  struct Notices : test::ScriptedNotices {
    std::function<void()> whileAsked;
    // The hook runs before the scripted answer is given, so the import is still waiting on its
    // question and its rows can be looked at from outside.
    MsgResult Show(const MsgRequest& request) override {
      if (whileAsked) whileAsked();
      return ScriptedNotices::Show(request);
    }
  } boxes;
  // Declared after boxes and therefore destroyed before it, since the import keeps a reference to
  // those notices.
  std::optional<PartsFileImport> import;
};

TEST_F(ImportTest, RejectedLinesAreReportedAndTheRestStored) {
  map({{"QUANTITY", 1}, {"PART", 2}, {"MATERIAL", 3}, {"LENGTH", 4}, {"UF_1", 5}});
  EXPECT_TRUE(import->GenerateLineNumbers());
  EXPECT_FALSE(import->QuantityNotMapped());
  // The blank first line is not kept and the header is, so the header is row 1, the Shelf line row
  // 2 and the rejected line row 3. Skipped lines still count in the row number.
  write("Order12.csv",
        "\nQTY,NAME,MAT,LEN,X\n"
        "2,Shelf,Oak,10,a\n"
        "-2,,Oak,0\n"
        "1,O'Brien,,\"12.5\",c\n"
        "3,side,oak,5,d\n");  // LF only: rewritten with CR LF first
  EXPECT_FALSE(run("Order12.csv", 1));
  EXPECT_EQ(displayed, 1);
  // Checking goes on after the first failure, so one line gives four messages under a single
  // heading. It has four cells, which leaves the field mapped to column 5 without one.
  EXPECT_EQ(log,
            "\r\n\r\nThe following errors were found in row 3 of the parts file, the data in this "
            "row was ignored.\r\n\r\nThe row contains: -2,,Oak,0\r\n\r\n"
            "The data in column  1 for QUANTITY must be >=0. "
            "There was no PART NAME data in column  2. "
            "The data in column  4 for LENGTH must be > 0. "
            "USER FIELD 1 is mapped to column 5, but the column does not exist in this row. ");
  ASSERT_EQ(count("SELECT COUNT(*) FROM tblPartsFileProcessTemplate"), 3);
  // The rejected line took no row, so offset 1 is the O'Brien line. Its empty material cell was
  // replaced by NONE before the check.
  EXPECT_EQ(cell("PART", 1).toText(), "OBrien");
  EXPECT_EQ(cell("LENGTH", 1).toDouble(), 12.5);
  EXPECT_EQ(cell("MATERIAL", 1).toText(), "NONE");
  for (long r = 0; r < 3; ++r) {
    // The counter advances only for stored lines, so the numbers run 1, 2, 3 without a gap for the
    // rejected one.
    EXPECT_EQ(cell("SEQ_NUM", r).toLong(), r + 1);
    EXPECT_EQ(cell("FileName", r).toText(), "Order12");
  }
  // New names added once, compared in any letter case; AskIfValid 0 asks nothing.
  EXPECT_EQ(count("SELECT COUNT(*) FROM tblMaterials WHERE Material IN ('Oak', 'NONE')"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM tblPartsCriteria WHERE Part IN ('Shelf', 'OBrien', 'side')"), 3);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ImportTest, LengthsAndScribesConvertedAndQuantityGivenWhenUnmapped) {
  map({{"PART", 1}, {"SEQ_NUM", 2}, {"LENGTH", 3}, {"SCRIBES", 4}});
  EXPECT_FALSE(import->GenerateLineNumbers());
  EXPECT_TRUE(import->QuantityNotMapped());
  write("in.csv", "A,7,10,1|0|2\r\nB,9,1.23456,\r\n");
  EXPECT_TRUE(run("in.csv", 0, 1));
  // Inches to millimetres: 10 * 25.4 is 254. In the scribes 1|0|2 the zero entry drops out,
  // leaving 25.4|50.8.
  EXPECT_EQ(cell("LENGTH", 0).toDouble(), 254);
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "25.4|50.8");
  // 1.23456 * 25.4 is 31.357824, kept to three places.
  EXPECT_EQ(cell("LENGTH", 1).toDouble(), 31.358);
  EXPECT_EQ(cell("SEQ_NUM", 1).toLong(), 9);
  EXPECT_EQ(cell("QUANTITY", 0).toLong(), 1);

  import->DeleteAllPartsFromTemplateFile();
  write("mm.csv", "A,1,254,254|100\r\nB,2,12.3456789,\r\n");
  EXPECT_TRUE(run("mm.csv", 0, 2));
  EXPECT_EQ(cell("LENGTH", 0).toDouble(), 10);
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "10|3.937");
  import->DeleteAllPartsFromTemplateFile();
  EXPECT_TRUE(run("mm.csv", 0, 0));
  // Without a conversion 12.3456789 has seven digits after the point, one too many for
  // roundsToItself, so it is rounded to six places. The scribes pass through as text.
  EXPECT_EQ(cell("LENGTH", 1).toDouble(), 12.345679);
  EXPECT_EQ(cell("SCRIBES", 0).toText(), "254|100");
}

TEST_F(ImportTest, LengthsWithoutConversionAreRoundedToSixPlaces) {
  // Short numbers are stored as read; longer ones as six-place rounding gives them.
  const std::vector<std::string> texts{"0.000001",         "123456789.123456", "1234567890.123456",
                                       "0.0000005",        "2.5000005",        "000000000000001.5",
                                       "99999999999999.9", "7"};
  // The texts lie around the limits of roundsToItself: 123456789.123456 has 15 digits and is
  // stored as read, 1234567890.123456 has 16 and is rounded. Leading zeros count as digits too.
  map({{"PART", 1}, {"LENGTH", 2}});
  std::string bytes;
  for (const auto& t : texts) bytes += "P," + t + "\r\n";
  write("r.csv", bytes);
  ASSERT_TRUE(run("r.csv"));
  // The expected value is always the rounded one, so the shortcut must give exactly what rounding
  // would have given.
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(cell("LENGTH", static_cast<long>(i)).toDouble(),
              vb::Round(std::stod(texts[i]), 6))
        << texts[i];
}

TEST_F(ImportTest, ANewPartIsAskedAboutOnce) {
  map({{"PART", 1}, {"LENGTH", 2}});
  write("p.csv", "New1,5\r\nNEW1,6\r\nnew1,7\r\nNew2,8\r\n");
  boxes.answer(MsgResult::No);
  boxes.answer(MsgResult::Yes);
  // The lines stored before a question are committed: another connection sees them meanwhile.
  std::vector<long> storedWhileAsked;
  boxes.whileAsked = [&] {
    storedWhileAsked.push_back(static_cast<long>(
        db::Connection::open("C:\\Data\\PLPDef.mdb", db::Origin::Own)
            ->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate")
            .toLong()));
  };
  EXPECT_TRUE(run("p.csv", 0, 0, 1));
  // The first question comes before any row is stored, the second after the three New1 lines. The
  // line being asked about is not among them, as its insert runs only after its last field.
  EXPECT_EQ(storedWhileAsked, (std::vector<long>{0, 3}));
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(boxes.shown()[0].text,
            "The Part name: 'New1' is a new Part Name. Would you like this Part output to the Tala "
            "Stop?");
  EXPECT_EQ(boxes.shown()[0].title, "New Part Name");
  // No only marks the part as not valid; its lines are stored all the same, which is why the table
  // ends with four rows.
  EXPECT_FALSE(db->scalar("SELECT Valid_Part FROM tblPartsCriteria WHERE Part = 'New1'").toBool());
  EXPECT_TRUE(db->scalar("SELECT Valid_Part FROM tblPartsCriteria WHERE Part = 'New2'").toBool());
  EXPECT_EQ(count("SELECT COUNT(*) FROM tblPartsFileProcessTemplate"), 4);
}

TEST_F(ImportTest, NoDataAndNamesOfFiles) {
  map({{"PART", 1}, {"LENGTH", 2}});
  write("empty.csv", " \r\n,5,\r\n");
  EXPECT_FALSE(run("empty.csv"));
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"NO DATA FOUND IN THE FILE:\r\nC:\\Lists\\empty.csv"}));
  EXPECT_EQ(log, "");  // the error window was not cleared
  write("one.data", "P,5\r\n");
  // Skipping the only line leaves nothing to import: 1 line is not more than 1 skipped, so this
  // too counts as no data.
  EXPECT_FALSE(run("one.data", 1));
  EXPECT_TRUE(run("one.data", 0));
  // The stored file name keeps this extension, whereas LastFileOpenedName cuts at the last dot
  // whatever follows it.
  EXPECT_EQ(cell("FileName", 0).toText(), "one.data");
  import->UpdateLastFileOpenedName("one.data");
  EXPECT_EQ(import->LastFileOpenedName(), "one");
}

TEST_F(ImportTest, AWholeNumberBeyondItsColumnRejectsOnlyItsLine) {
  map({{"QUANTITY", 1}, {"PART", 2}, {"LENGTH", 3}});
  write("big.csv", "2,Shelf,10\r\n99999999999,Door,12\r\n-2,Back,5\r\n3,Side,7\r\n");
  EXPECT_FALSE(run("big.csv"));
  // Only the overflow opens a notice. The negative quantity fails its check in the ordinary way
  // and goes to the log alone.
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Error: 6, Overflow, TSST"}));
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(log,
            "\r\n\r\nThe following errors were found in row 2 of the parts file, the data in this "
            "row was ignored.\r\n\r\nThe row contains: 99999999999,Door,12\r\n\r\n"
            "The data in column  1 for QUANTITY is too large for a whole number. "
            "\r\n\r\nThe following errors were found in row 3 of the parts file, the data in this "
            "row was ignored.\r\n\r\nThe row contains: -2,Back,5\r\n\r\n"
            "The data in column  1 for QUANTITY must be >=0. ");
  EXPECT_EQ(db->scalar("SELECT group_concat(PART || ':' || QUANTITY, ',') FROM "
                       "tblPartsFileProcessTemplate").toText(),
            "Shelf:2,Side:3");

  // A working table whose quantity is a 16-bit column, and a mapping that calls its type
  // INTEGER: what does not fit is refused the same way, line by line.
  db->execute("DROP TABLE tblPartsFileProcessTemplate");
  // Besides the mapped columns the insert names FileName and, while SEQ_NUM is unmapped, SEQ_NUM
  // as well, so the table needs both.
  db->execute("CREATE TABLE tblPartsFileProcessTemplate (ProcessRowID INTEGER PRIMARY KEY "
              "AUTOINCREMENT, SEQ_NUM INTEGER, QUANTITY SMALLINT, PART TEXT, LENGTH REAL, "
              "FILENAME TEXT)");
  // Under LONG, 32768 is a good 32-bit number and is refused only when it is fitted to the 16-bit
  // column, still during the line's checks. The largest value that fits, 32767, is stored.
  for (const char* type : {"LONG", "INTEGER"}) {
    SCOPED_TRACE(type);
    db->execute("UPDATE tblPartsFileMapping SET DataType = ? WHERE MainName = 'QUANTITY'", {type});
    import->LoadMapping();
    import->DeleteAllPartsFromTemplateFile();
    write("small.csv", "32767,Shelf,10\r\n32768,Door,12\r\n99999999999,Top,1\r\n4,Side,7\r\n");
    // The notices add up over both passes, so the two overflows are counted from here. The log
    // needs no such care, as each run clears it at its start.
    const size_t before = boxes.texts().size();
    EXPECT_FALSE(run("small.csv"));
    EXPECT_EQ(boxes.texts().size(), before + 2);
    EXPECT_NE(log.find("row 2 of the parts file"), std::string::npos);
    EXPECT_NE(log.find("row 3 of the parts file"), std::string::npos);
    EXPECT_EQ(db->scalar("SELECT group_concat(PART || ':' || QUANTITY, ',') FROM "
                         "tblPartsFileProcessTemplate").toText(),
              "Shelf:32767,Side:4");
  }
}

TEST_F(ImportTest, ATextWhereTheColumnWantsANumberEndsTheImport) {
  // A mapping edited by hand: the length's or the quantity's type is not a number's.
  for (const char* column : {"LENGTH", "QUANTITY"}) {
    SCOPED_TRACE(column);
    // Both types are set back first, so that each pass has just one column wrongly typed as TEXT.
    db->execute("UPDATE tblPartsFileMapping SET DataType = 'DOUBLE' WHERE MainName = 'LENGTH'");
    db->execute("UPDATE tblPartsFileMapping SET DataType = 'LONG' WHERE MainName = 'QUANTITY'");
    db->execute("UPDATE tblPartsFileMapping SET DataType = 'TEXT' WHERE MainName = ?", {column});
    map({{"QUANTITY", 1}, {"PART", 2}, {"LENGTH", 3}});
    import->DeleteAllPartsFromTemplateFile();
    // With LENGTH as TEXT the second line passes its checks and its x ends the import at the
    // insert. With QUANTITY as TEXT that line is merely rejected for its length, and the x of the
    // third line ends the import.
    write("t.csv", "2,Shelf,10\r\n1,Door,x\r\nx,Door,12\r\n3,Side,7\r\n");
    const size_t before = boxes.texts().size();
    EXPECT_FALSE(run("t.csv"));
    ASSERT_EQ(boxes.texts().size(), before + 1);
    EXPECT_EQ(boxes.texts().back(), "Error: 13, Type mismatch, TSST");
    // Holds even in the QUANTITY pass, where a line was rejected before: the error leaves
    // importLines ahead of the display call.
    EXPECT_EQ(displayed, 0);
    // Ended at once: the lines before stay, none after.
    EXPECT_EQ(db->scalar("SELECT group_concat(PART || ':' || QUANTITY || ':' || LENGTH, ',') FROM "
                         "tblPartsFileProcessTemplate").toText(),
              "Shelf:2:10.0");
  }
}

TEST_F(ImportTest, NumbersWithAnExponentAndWholeNumbersRoundedHalfToEven) {
  map({{"QUANTITY", 1}, {"PART", 2}, {"LENGTH", 3}, {"SEQ_NUM", 4}, {"UF_1", 5}});
  write("n.csv", "2.5,A,1e1,1E1,2.5\r\n3.5,B,2.5E-1,+2e0,x\r\n1e1,C,12,0.5,y\r\n");
  ASSERT_TRUE(run("n.csv"));
  // typeof shows that the column received integers: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes
  // 0, each half going to the even neighbour. UF_1 is stored as text and keeps its 2.5.
  EXPECT_EQ(db->scalar("SELECT group_concat(QUANTITY || '/' || typeof(QUANTITY) || ':' || LENGTH || "
                       "':' || SEQ_NUM || '/' || typeof(SEQ_NUM) || ':' || UF_1, ',') FROM "
                       "tblPartsFileProcessTemplate").toText(),
            "2/integer:10.0:10/integer:2.5,4/integer:0.25:2/integer:x,"
            "10/integer:12.0:0/integer:y");
}

TEST_F(ImportTest, TextInTheWindowsCodePageOrUtf8IsStoredAsTheOperatorReadsIt) {
  // Added before the run, because the known names are read when an import starts. The match also
  // shows that the byte-order mark does not stay in the first cell.
  db->execute("INSERT INTO tblPartsCriteria (Part) VALUES ('Shelf')");
  map({{"PART", 1}, {"MATERIAL", 2}, {"LENGTH", 3}});
  // A byte-order mark and UTF-8, then lines from a program that writes the Windows code page.
  write("w.csv",
        "\xEF\xBB\xBFShelf,M\xC3\xBCller,10\r\n"
        "B\xFCro,Caf\xE9 \x80,5\r\n"
        "Stra\xDF""e,Oak,0\r\n");
  EXPECT_FALSE(run("w.csv", 0, 0, 1));
  // The third line's part is new as well, but its length of 0 rejects it during the checks, before
  // a question could arise.
  ASSERT_EQ(boxes.shown().size(), 1u);  // Shelf is known: only the new name is asked about
  EXPECT_EQ(boxes.shown()[0].text,
            "The Part name: 'B\xC3\xBCro' is a new Part Name. Would you like this Part output to "
            "the Tala Stop?");
  EXPECT_EQ(db->scalar("SELECT group_concat(PART || ':' || MATERIAL, ',') FROM "
                       "tblPartsFileProcessTemplate").toText(),
            "Shelf:M\xC3\xBCller,B\xC3\xBCro:Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(count("SELECT COUNT(*) FROM tblMaterials WHERE Material IN ('M\xC3\xBCller', "
                  "'Caf\xC3\xA9 \xE2\x82\xAC')"),
            2);
  // The literal is split because the e after \x9F would otherwise be read as another hex digit.
  EXPECT_NE(log.find("The row contains: Stra\xC3\x9F""e,Oak,0\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace tsst::parts_processor
