/*
 * Holds the SQL that defines and fills the test databases, and runs it against a file in a single
 * call. The processor database gets its tables and then its rows, as the inserts need the tables;
 * the parts-list template gets tables alone. An existing file is not removed first, so the target
 * should be new: CREATE TABLE fails on a table that is already there.
 */
#pragma once
// Processor databases for tests: a PLPDef-shaped SQLite file with every table the processor
// reads, a few parts criteria, materials and processes, and an empty parts-list template.
// Written with the bare sqlite3 API (the database layer never creates files).
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace tsst::test {

// The pieces join into one text with nothing between them, so a continued line opens with a space
// and each statement ends with a semicolon.
inline constexpr const char* kPLPDefTables =
    "CREATE TABLE tblSettings (ID INTEGER PRIMARY KEY AUTOINCREMENT, SettingName TEXT,"
    " SettingValue TEXT);"
    "CREATE TABLE tblDelimiters (ID INTEGER PRIMARY KEY, Delimiter_Name TEXT, Delimiter TEXT,"
    " Selected BOOLEAN);"
    "CREATE TABLE tblPartsFileMapping (IDNum INTEGER PRIMARY KEY, MainName TEXT, UserLabel TEXT,"
    " PF_Col INTEGER NOT NULL DEFAULT 0, RequiredField BOOLEAN NOT NULL DEFAULT 0,"
    " ManualField BOOLEAN NOT NULL DEFAULT 0, DataType TEXT);"
    "CREATE TABLE tblDefaultMappingsID (IDNum INTEGER PRIMARY KEY, Extension TEXT,"
    " Description TEXT, DefaultTableName TEXT, FirstRowIsNotPart BOOLEAN);"
    "CREATE TABLE tblPartsFileProcessTemplate (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " SEQ_NUM INTEGER, QUANTITY INTEGER, Panel BOOLEAN NOT NULL DEFAULT 0,"
    " B_Grade BOOLEAN NOT NULL DEFAULT 0, Process INTEGER NOT NULL DEFAULT 1, MATERIAL TEXT,"
    " PART TEXT, THICKNESS REAL, WIDTH REAL, LENGTH REAL, SCRIBES TEXT, SPACEBALLS TEXT,"
    " POCKETHOLES BOOLEAN, FILENAME TEXT, ValidPart BOOLEAN NOT NULL DEFAULT -1,"
    " Dimensions_Switched BOOLEAN NOT NULL DEFAULT 0, Scribes_Reversed BOOLEAN NOT NULL DEFAULT 0);"
    "CREATE TABLE tblPartsCriteria (ID INTEGER PRIMARY KEY AUTOINCREMENT, Part TEXT UNIQUE,"
    " Valid_Part BOOLEAN NOT NULL DEFAULT -1, B_Grade BOOLEAN NOT NULL DEFAULT 0,"
    " Pocket_Holes BOOLEAN NOT NULL DEFAULT 0, Space_Ball_Loc REAL NOT NULL DEFAULT 0,"
    " Panel BOOLEAN NOT NULL DEFAULT 0, Min_Panel_Width REAL NOT NULL DEFAULT 0,"
    " Process INTEGER NOT NULL DEFAULT 1, Switch_Dims BOOLEAN NOT NULL DEFAULT 0,"
    " Reverse_Scribes BOOLEAN NOT NULL DEFAULT 0);"
    "CREATE TABLE tblMaterials (ID INTEGER PRIMARY KEY AUTOINCREMENT, Material TEXT UNIQUE);"
    "CREATE TABLE tblProcesses (AutoID INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT UNIQUE,"
    " FileID TEXT, SaveFileTo TEXT);";

// The criteria name only the part and leave the rest to the column defaults: SHELF gets Valid_Part
// -1, Panel 0 and Process 1, the AutoID that 'Standard' receives as the first process. The tab is
// written as char(9) because SQL text has no backslash escapes.
inline constexpr const char* kPLPDefRows =
    "INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('AskIfValid', '1');"
    "INSERT INTO tblDelimiters VALUES (1, 'Comma', ',', -1), (2, 'Tab', char(9), 0);"
    "INSERT INTO tblPartsCriteria (Part) VALUES ('SHELF'), ('DOOR'), ('BACK'), ('SIDE'),"
    " ('TOP');"
    "INSERT INTO tblMaterials (Material) VALUES ('Oak'), ('Maple'), ('Birch');"
    "INSERT INTO tblProcesses (Description, FileID, SaveFileTo) VALUES ('Standard', 'STD', ''),"
    " ('Edge Banding', 'EB', ''), ('CNC', 'CNC', '');";

inline constexpr const char* kPartsTemplateTables =
    "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY AUTOINCREMENT, SEQ_NUM INTEGER,"
    " QUANTITY INTEGER, MATERIAL TEXT, PART TEXT, THICKNESS REAL, WIDTH REAL, LENGTH REAL);"
    "CREATE TABLE tblUserLabels (ID INTEGER PRIMARY KEY AUTOINCREMENT, DBName TEXT,"
    " UserLabel TEXT);";

// A database file built from SQL text (folders made as needed); false when SQLite refused.
inline bool MakeDatabase(const std::filesystem::path& file, const std::string& sql) {
  // A folder that cannot be made throws here; it is not reported as false.
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  // The SQL runs only if the file opened. It stops at the first statement that fails, and those
  // before it stay in the file, as no transaction encloses them.
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Needed after a failed open too, since SQLite usually hands out a handle even then; closing a
  // null one does nothing.
  sqlite3_close(db);
  return ok;
}

inline bool MakePLPDef(const std::filesystem::path& file) {
  // One side must be a std::string, as two character pointers cannot be added.
  return MakeDatabase(file, std::string(kPLPDefTables) + kPLPDefRows);
}

inline bool MakePartsTemplate(const std::filesystem::path& file) {
  return MakeDatabase(file, kPartsTemplateTables);
}

}  // namespace tsst::test
