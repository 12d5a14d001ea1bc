// Builds one of the station's default databases from SQL text at build time:
//   mkdb OUTPUT.mdb schema.sql [rows.sql ...]
// The file is written beside the program under its delivered name. It uses a rollback
// journal, so a copy of the closed file is the whole database.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkdb OUTPUT SQL...\n");
    return 2;
  }
  std::string out = argv[1];
  std::string tmp = out + ".building";
  std::remove(tmp.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "mkdb: cannot create %s\n", tmp.c_str());
    return 1;
  }
  std::string sql = "PRAGMA journal_mode=DELETE;\nBEGIN;\n";
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "mkdb: cannot read %s\n", argv[i]);
      return 1;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    sql += ss.str() + "\n";
  }
  sql += "COMMIT;\n";
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "mkdb: %s: %s\n", out.c_str(), err ? err : "error");
    sqlite3_free(err);
    sqlite3_close(db);
    std::remove(tmp.c_str());
    return 1;
  }
  sqlite3_close(db);
  if (std::rename(tmp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "mkdb: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
