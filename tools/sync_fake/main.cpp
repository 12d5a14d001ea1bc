// sync_fake: a stand-in for the outside sync program of single cut-list mode, for tests and
// for trying the station without the real program. It is started with no arguments, like the
// real one, so it takes its orders from "sync_fake.ini" in its own folder (one key=value a line):
//   wait_ms=N        wait this long before doing anything (default 0)
//   forever=1        never end (after the writes)
//   exit=N           the exit code (default 0)
//   log=NAME         write the error log NAME in its own folder, from the log_line lines
//   log_line=TEXT    a line of the error log (repeatable; commas and quotes as they stand)
//   tdb=PATH         the single list to rewrite (a Linux path)
//   add_quantity=N   added to every row's QUANTITY
//   add_rows=N       rows added as copies of the first row, without ORIG_QTY
// Each run appends a line to "sync_fake.runs" in its folder, so a test sees that it ran.
// A site's real sync program is a Windows program, which it rebuilds for Linux.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace stdfs = std::filesystem;

namespace {

struct Orders {
  int waitMs = 0;
  bool forever = false;
  int exitCode = 0;
  std::string log;
  std::vector<std::string> logLines;
  std::string tdb;
  int addQuantity = 0;
  int addRows = 0;
};

Orders readOrders(const stdfs::path& file) {
  Orders o;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "wait_ms") o.waitMs = std::stoi(value);
    else if (key == "forever") o.forever = value == "1";
    else if (key == "exit") o.exitCode = std::stoi(value);
    else if (key == "log") o.log = value;
    else if (key == "log_line") o.logLines.push_back(value);
    else if (key == "tdb") o.tdb = value;
    else if (key == "add_quantity") o.addQuantity = std::stoi(value);
    else if (key == "add_rows") o.addRows = std::stoi(value);
  }
  return o;
}

bool exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The columns of tblParts but AutoIDNum and ORIG_QTY, quoted.
std::string copiedColumns(sqlite3* db) {
  std::string cols;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA table_info(tblParts)", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    std::string upper;
    for (char c : name) upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (upper == "AUTOIDNUM" || upper == "ORIG_QTY") continue;
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    cols += (cols.empty() ? "" : ", ") + quoted + "\"";
  }
  sqlite3_finalize(st);
  return cols;
}

bool rewriteList(const Orders& o) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(o.tdb.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  bool ok = exec(db, "BEGIN");
  if (ok && o.addQuantity != 0)
    ok = exec(db, "UPDATE tblParts SET QUANTITY = QUANTITY + " + std::to_string(o.addQuantity));
  const std::string cols = copiedColumns(db);
  for (int i = 0; ok && i < o.addRows; ++i)
    ok = exec(db, "INSERT INTO tblParts (" + cols + ") SELECT " + cols +
                      " FROM tblParts ORDER BY AutoIDNum LIMIT 1");
  ok = exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
  sqlite3_close(db);
  return ok;
}

}  // namespace

int main(int, char** argv) {
  std::error_code ec;
  stdfs::path self = stdfs::absolute(argv[0], ec);
  const stdfs::path folder = self.has_parent_path() ? self.parent_path() : stdfs::current_path();
  const Orders o = readOrders(folder / "sync_fake.ini");
  std::ofstream(folder / "sync_fake.runs", std::ios::app) << "ran\n";
  if (o.waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.waitMs));
  if (!o.tdb.empty() && !rewriteList(o)) return 2;
  if (!o.log.empty()) {
    std::ofstream log(folder / o.log, std::ios::binary);
    for (const std::string& l : o.logLines) log << l << "\r\n";
  }
  while (o.forever) std::this_thread::sleep_for(std::chrono::seconds(1));
  return o.exitCode;
}
