#include "platform/db/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/db/sqlite_values.h"
#include "platform/fs/paths.h"

namespace tsst::db {

namespace detail {

Value readColumn(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: {
      // SQLite keeps 1e999 as an infinity; no value of the station may be one.
      const double d = sqlite3_column_double(s, i);
      if (!std::isfinite(d)) throw vb::overflowError(kErrSource);
      return Value(d);
    }
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return Value(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
    }
  }
}

int bindValue(sqlite3_stmt* s, int n, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return sqlite3_bind_null(s, n);
    case Value::Kind::Long: return sqlite3_bind_int64(s, n, v.longValue());
    case Value::Kind::Double: return sqlite3_bind_double(s, n, v.doubleValue());
    case Value::Kind::Text:
      return sqlite3_bind_text(s, n, v.textValue().data(), static_cast<int>(v.textValue().size()),
                               SQLITE_TRANSIENT);
    case Value::Kind::Bool: return sqlite3_bind_int(s, n, v.boolValue() ? -1 : 0);
  }
  return SQLITE_MISUSE;
}

}  // namespace detail

namespace {

// A file named in a message as the operator knows it: "'C:\\Cutlists\\p11.tdb'".
std::string quoted(const std::string& path) { return "'" + tsst::fs::stationPath(path) + "'"; }

vb::Error dbError(int number, const std::string& description) {
  return vb::Error(number, description, kErrSource);
}

vb::Error nullError() { return vb::Error(94, "Invalid use of Null", kErrSource); }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

bool blankTail(const char* tail) {
  for (; tail && *tail; ++tail) {
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') return false;
  }
  return true;
}

// One prepared statement, finalised on every path.
class Statement {
 public:
  Statement(const Connection& conn, std::string_view sql) : db_(conn.handle()) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) !=
        SQLITE_OK) {
      throw dbError(kErrEngine, sqlite3_errmsg(db_));
    }
    // sql may not be NUL-terminated: only look at the tail inside it.
    std::string rest = tail ? std::string(tail, sql.data() + sql.size() - tail) : std::string();
    if (!blankTail(rest.c_str())) {
      // A throwing constructor runs no destructor: finalise here, or the statement would keep
      // the file open after the connection is closed.
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      throw dbError(kErrArguments, "Only one statement can be run at a time.");
    }
    if (!stmt_) throw dbError(kErrArguments, "The statement is empty.");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void bind(const std::vector<Value>& params) {
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_)) {
      throw dbError(kErrArguments, "The number of values does not match the statement.");
    }
    for (size_t i = 0; i < params.size(); ++i) bind(static_cast<int>(i) + 1, params[i]);
  }
  void bind(int n, const Value& v) {
    if (detail::bindValue(stmt_, n, v) != SQLITE_OK) throw dbError(kErrEngine, sqlite3_errmsg(db_));
  }
  // True while a row is ready.
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw dbError(kErrEngine, sqlite3_errmsg(db_));
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

using detail::readColumn;

// A function argument as readColumn reads a column.
Value readArgument(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: {
      const double d = sqlite3_value_double(v);
      if (!std::isfinite(d)) throw vb::overflowError(kErrSource);
      return Value(d);
    }
    default: {
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return Value(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
    }
  }
}

// A row's key exactly as the file holds it, to be bound back as it is: an INTEGER PRIMARY KEY
// that is not the row id (declared DESC, or in a table without row ids) may hold 1.4 or a text,
// and 1.4 read as a whole number would address row 1. A key no Value holds (a blob) is Null,
// which addresses no row: writes to that row are refused, never sent to another.
Value readKey(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
      const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return Value(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
    }
    default: return Value();
  }
}

double numberOf(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Long: return static_cast<double>(v.longValue());
    case Value::Kind::Double: return v.doubleValue();
    case Value::Kind::Bool: return v.boolValue() ? -1.0 : 0.0;
    default: return vb::CDbl(v.textValue());
  }
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Both values not Null. Numbers compare as numbers, texts without regard to case; a text that
// reads as a number compares with a number as a number, any other as text.
int compareValues(const Value& a, const Value& b) {
  bool at = a.kind() == Value::Kind::Text, bt = b.kind() == Value::Kind::Text;
  if (at && bt) return compareNoCase(a.textValue(), b.textValue());
  if (!at && !bt) {
    if (a.kind() == Value::Kind::Long && b.kind() == Value::Kind::Long) {
      return a.longValue() < b.longValue() ? -1 : (a.longValue() > b.longValue() ? 1 : 0);
    }
    return sign(numberOf(a) - numberOf(b));
  }
  const Value& t = at ? a : b;
  if (vb::IsNumeric(t.textValue())) return sign(numberOf(a) - numberOf(b));
  return compareNoCase(a.toText(), b.toText());
}

bool opHolds(Op op, int c) {
  switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Le: return c <= 0;
    case Op::Gt: return c > 0;
    case Op::Ge: return c >= 0;
  }
  return false;
}

const char* opText(Op op) {
  switch (op) {
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
  }
  return "=";
}

bool isNumericType(FieldType t) { return t != FieldType::Text; }

// A condition's value made fit for its field: a text given for a number field must read as one.
Value conditionValue(const Field& f, const Condition& c) {
  if (c.value.isNull()) {
    if (c.op != Op::Eq && c.op != Op::Ne) {
      throw dbError(kErrArguments, "Null can only be tested for being equal or not equal.");
    }
    return c.value;
  }
  if (isNumericType(f.type) && c.value.kind() == Value::Kind::Text) {
    if (!vb::IsNumeric(c.value.textValue())) {
      throw dbError(kErrArguments, "The value for " + f.name + " is not a number.");
    }
    return Value(vb::CDbl(c.value.textValue()));
  }
  return c.value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Values

int64_t Value::toLong() const {
  switch (kind()) {
    case Kind::Null: throw nullError();
    case Kind::Long: return longValue();
    case Kind::Bool: return boolValue() ? -1 : 0;
    case Kind::Double:
    case Kind::Text: {
      double d = kind() == Kind::Double ? doubleValue() : vb::CDbl(textValue());
      double r = std::nearbyint(d);  // the default rounding mode is half to even
      if (!(r >= -9.2e18 && r <= 9.2e18)) throw vb::overflowError(kErrSource);
      return static_cast<int64_t>(r);
    }
  }
  return 0;
}

double Value::toDouble() const {
  if (isNull()) throw nullError();
  return numberOf(*this);
}

bool Value::toBool() const {
  if (isNull()) throw nullError();
  return numberOf(*this) != 0;
}

std::string Value::toText() const {
  switch (kind()) {
    case Kind::Null: return "";
    case Kind::Long: return std::to_string(longValue());
    case Kind::Double: return vb::CStr(doubleValue());
    case Kind::Text: return textValue();
    case Kind::Bool: return boolValue() ? "True" : "False";
  }
  return "";
}

Value convertTo(FieldType type, const Value& v) {
  if (v.isNull()) return v;
  switch (type) {
    case FieldType::Long:
    case FieldType::Integer: {
      int64_t n;
      if (v.kind() == Value::Kind::Long) {
        n = v.longValue();
      } else if (v.kind() == Value::Kind::Bool) {
        n = v.boolValue() ? -1 : 0;
      } else {
        double d = v.kind() == Value::Kind::Double ? v.doubleValue() : vb::CDbl(v.textValue());
        n = type == FieldType::Long ? vb::CLng(d) : vb::CInt(d);
      }
      int64_t lo = type == FieldType::Long ? std::numeric_limits<int32_t>::min() : -32768;
      int64_t hi = type == FieldType::Long ? std::numeric_limits<int32_t>::max() : 32767;
      if (n < lo || n > hi) throw vb::overflowError(kErrSource);
      return Value(static_cast<long long>(n));
    }
    case FieldType::Double: {
      const double d = numberOf(v);
      if (!std::isfinite(d)) throw vb::overflowError(kErrSource);
      if (v.kind() == Value::Kind::Double) return v;
      return Value(d);
    }
    case FieldType::Text: return Value(v.toText());
    case FieldType::Bool:
      if (v.kind() == Value::Kind::Bool) return v;
      return Value(numberOf(v) != 0);
  }
  return v;
}

FieldType fieldTypeOf(std::string_view declaredType) {
  std::string t = upperText(declaredType);
  auto has = [&](const char* s) { return t.find(s) != std::string::npos; };
  if (has("BOOL") || has("YESNO") || t == "BIT") return FieldType::Bool;
  if (has("SMALLINT") || has("SHORT")) return FieldType::Integer;
  if (has("INT") || has("LONG") || has("COUNTER") || has("AUTOINCREMENT")) return FieldType::Long;
  if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL") ||
      has("CURRENCY") || has("SINGLE")) {
    return FieldType::Double;
  }
  return FieldType::Text;
}

int compareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(upper(a[i]));
    unsigned char y = static_cast<unsigned char>(upper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareNoCase(a, b) == 0;
}

std::string quoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::optional<Direction> parseDirection(std::string_view text) {
  std::string t = upperText(vb::Trim(std::string(text)));
  if (t == "ASC") return Direction::Asc;
  if (t == "DESC") return Direction::Desc;
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

// The file a path text names; error when it is refused or there is no such file. A file the
// connection may write is mapped as every writer maps (the files beside the program refused).
std::filesystem::path existingFile(const std::string& path, bool forWriting = false) {
  const std::string missing = "Could not find file " + quoted(path) + ".";
  auto mapped = forWriting ? tsst::fs::mapPathForWriting(path) : tsst::fs::mapPath(path);
  if (!mapped) throw dbError(kErrEngine, missing);
  std::filesystem::path real = tsst::fs::resolveNoCase(*mapped);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(real, ec)) throw dbError(kErrEngine, missing);
  if (tsst::fs::readRefusedForTests(real))
    throw dbError(kErrEngine, "The file " + quoted(path) + " cannot be read: Permission denied.");
  return real;
}

// The settings every connection of the station runs with.
void configure(sqlite3* db, Origin origin) {
  sqlite3_extended_result_codes(db, 0);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (origin == Origin::Outside) {
    // A parts list from elsewhere may carry triggers or views that would run on our reads and
    // writes; we created none, so none are followed, and its schema cannot be corrupted.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  }
  sqlite3_busy_timeout(db, 2000);
}

// A file name as an SQLite URI: every character but the plain ones percent-encoded.
std::string uriOf(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : file.string()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '.' || c == '-' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A file to be written must leave its folder room for the journal's name: the engine would open
// it, then fail every write, as it cannot make the journal. The journal lies beside the file the
// links lead to, named after it, as the engine follows them; that file is the one named.
void requireRoomForJournal(const std::filesystem::path& file) {
  const std::filesystem::path target = tsst::fs::followLinks(file).value_or(file);
  const size_t room = tsst::fs::longestFileName(target.parent_path(), kJournalSuffix.size());
  if (target.filename().string().size() <= room) return;
  // Such a name is a single word as long as a line or longer: shown by its start and its end,
  // so that the narrow boxes errors are told in show it whole.
  const std::string shown =
      tsst::fs::shortenedForShowing(tsst::fs::stationPath(target.string()), 20);
  throw dbError(kErrEngine, "The file '" + shown +
                                "' cannot be written: its name leaves no room for the journal a "
                                "database keeps beside it. A database's name can hold at most " +
                                std::to_string(room) + " characters here; give it a shorter one.");
}

std::filesystem::path besideFile(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

}  // namespace

std::shared_ptr<Connection> Connection::openExisting(const std::string& path,
                                                     const std::string& name, int flags,
                                                     Origin origin) {
  std::shared_ptr<Connection> c(new Connection());
  c->path_ = path;
  int rc = sqlite3_open_v2(name.c_str(), &c->db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = c->db_ ? sqlite3_errmsg(c->db_) : "cannot open";
    c->close();
    throw dbError(kErrEngine, "Could not find file " + quoted(path) + ". " + msg);
  }
  configure(c->db_, origin);
  try {
    c->scalar("SELECT count(*) FROM sqlite_master");
  } catch (const vb::Error& e) {
    c->close();
    throw dbError(kErrEngine,
                  "The file " + quoted(path) + " is not a database: " + e.description());
  }
  return c;
}

std::shared_ptr<Connection> Connection::open(const std::string& path, Origin origin) {
  // READWRITE without CREATE: opening never makes a file. The name goes as a URI, every
  // character but the plain ones encoded, so that the connection can attach a file read-only
  // (attachReadOnly); a name we do not build is never read as a URI.
  const std::filesystem::path file = existingFile(path, true);
  requireRoomForJournal(file);
  auto c = openExisting(path, uriOf(file), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, origin);
  // A list from outside may yet be refused, and must then be left as it was: its caller
  // switches the journal once it keeps the file (keepRollbackJournal).
  if (origin == Origin::Own) c->keepRollbackJournal();
  return c;
}

std::shared_ptr<Connection> Connection::openReadOnly(const std::string& path, Origin origin) {
  return openExisting(path, uriOf(existingFile(path)).append("?mode=ro"),
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, origin);
}

bool Connection::attachReadOnly(const std::string& path, std::string_view schema) {
  const std::string uri = uriOf(existingFile(path)).append("?mode=ro");
  const int limit = sqlite3_limit(handle(), SQLITE_LIMIT_ATTACHED, -1);
  const Value attached =
      scalar("SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main', 'temp')");
  if (attached.toDouble() >= limit) return false;
  // A name of ours in quotes; the file a bound value, read as the URI built above only.
  execute("ATTACH DATABASE ? AS " + quoteIdentifier(schema), {Value(uri)});
  return true;
}

void Connection::detach(std::string_view schema) {
  execute("DETACH DATABASE " + quoteIdentifier(schema));
}

void Connection::keepRollbackJournal() {
  // A rollback journal keeps the closed file complete on its own, so a copy of it is whole.
  // A read-only file, or one another program holds in write-ahead-log mode, keeps what it has.
  sqlite3_exec(handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

bool Connection::isWriteAheadLog(const std::string& path) {
  std::filesystem::path real;
  try {
    real = existingFile(path);
  } catch (const vb::Error&) {
    return false;
  }
  // Bytes 18 and 19 of the header, the versions that write and read the file: 2 is the log.
  std::ifstream in(real, std::ios::binary);
  char head[20] = {};
  return in.read(head, sizeof head) && head[18] == 2 && head[19] == 2;
}

std::shared_ptr<Connection> Connection::openCopy(const std::string& path, Origin origin) {
  const std::filesystem::path real = existingFile(path);
  // Read without a write to any file: with no log to read, the database alone, as a file that
  // nothing changes; with a log, through a -shm opened only for reading. A log that has no
  // -shm cannot be read so; it is then read as any list is, which rebuilds its index.
  std::error_code ec;
  const auto logSize = std::filesystem::file_size(besideFile(real, "-wal"), ec);
  const bool log = !ec && logSize > 0;
  const std::string uri = uriOf(real) + (log ? "?mode=ro&readonly_shm=1" : "?immutable=1");
  std::shared_ptr<Connection> source;
  try {
    source = openExisting(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, origin);
  } catch (const vb::Error&) {
    source = open(path, origin);
  }
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(source->db_, "main", &size, 0);
  source->close();
  if (!image) throw dbError(kErrEngine, "The file " + quoted(path) + " could not be read.");
  // The copy keeps a rollback journal in memory: as a log it would look for a -wal file.
  if (size >= 100) image[18] = image[19] = 1;
  std::shared_ptr<Connection> c(new Connection());
  c->path_ = path;
  if (sqlite3_open_v2(":memory:", &c->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
      SQLITE_OK) {
    sqlite3_free(image);
    c->close();
    throw dbError(kErrEngine, "The file " + quoted(path) + " could not be read.");
  }
  // The copy owns the image from here, and frees it even when it refuses it.
  if (sqlite3_deserialize(c->db_, "main", image, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
      SQLITE_OK) {
    c->close();
    throw dbError(kErrEngine, "The file " + quoted(path) + " could not be read.");
  }
  configure(c->db_, origin);
  return c;
}

Connection::~Connection() { close(); }

void Connection::close() {
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  savepoints_ = 0;
}

std::string Connection::diskFile() const {
  const char* name = sqlite3_db_filename(handle(), "main");
  return name ? name : "";
}

sqlite3* Connection::handle() const {
  if (!db_) throw dbError(kErrClosed, "Operation is not allowed when the object is closed.");
  return db_;
}

void Connection::fail(const std::string& what) const {
  throw dbError(kErrEngine, what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : ""));
}

int Connection::execute(std::string_view sql, const std::vector<Value>& params) {
  Statement st(*this, sql);
  st.bind(params);
  while (st.step()) {
  }
  return sqlite3_changes(db_);
}

Value Connection::scalar(std::string_view sql, const std::vector<Value>& params) {
  Statement st(*this, sql);
  st.bind(params);
  if (!st.step()) return Value();
  return readColumn(st.get(), 0);
}

namespace {

// The function a statement of executeCalling calls for each value, and the first error it threw.
struct CalledFunction {
  const std::function<std::optional<Value>(const Value&)>* fn;
  std::exception_ptr error;
};

// Gives the function's value, Null for nullopt.
void callFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* c = static_cast<CalledFunction*>(sqlite3_user_data(ctx));
  try {
    std::optional<Value> v = (*c->fn)(readArgument(argv[0]));
    if (!v || v->isNull()) {
      sqlite3_result_null(ctx);
      return;
    }
    switch (v->kind()) {
      case Value::Kind::Long: sqlite3_result_int64(ctx, v->longValue()); break;
      case Value::Kind::Double: sqlite3_result_double(ctx, v->doubleValue()); break;
      case Value::Kind::Text:
        sqlite3_result_text(ctx, v->textValue().data(), static_cast<int>(v->textValue().size()),
                            SQLITE_TRANSIENT);
        break;
      case Value::Kind::Bool: sqlite3_result_int(ctx, v->boolValue() ? -1 : 0); break;
      case Value::Kind::Null: sqlite3_result_null(ctx); break;
    }
  } catch (...) {
    if (!c->error) c->error = std::current_exception();
    sqlite3_result_error(ctx, "the function failed", -1);
  }
}

}  // namespace

int Connection::executeCalling(std::string_view sql, const std::string& name,
                               const std::function<std::optional<Value>(const Value&)>& fn,
                               const std::vector<Value>& params) {
  CalledFunction state{&fn, nullptr};
  // Only this statement can call it (never a schema from outside), and only while it runs.
  if (sqlite3_create_function_v2(handle(), name.c_str(), 1, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                 &state, callFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail("executeCalling");
  }
  struct Unregister {
    sqlite3* db;
    const std::string& name;
    ~Unregister() {
      sqlite3_create_function_v2(db, name.c_str(), 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
    }
  } unregister{handle(), name};
  try {
    return execute(sql, params);
  } catch (...) {
    if (state.error) std::rethrow_exception(state.error);
    throw;
  }
}

int Connection::updateColumn(std::string_view table, std::string_view column,
                             const std::function<std::optional<Value>(const Value&)>& change) {
  const std::string t = quoteIdentifier(this->table(table));
  const std::string c = quoteIdentifier(this->column(table, column));
  const std::string f = "tsst_column_change";
  // The engine asks twice for a row that changes (the condition, then the value) and once for
  // any other: cheaper than writing every row back as it was. The second question is answered
  // from the first, as the change depends on the value alone.
  std::optional<Value> asked;
  std::optional<Value> answer;
  const std::function<std::optional<Value>(const Value&)> once =
      [&](const Value& v) -> std::optional<Value> {
    const bool same = asked && *asked == v &&
                      (v.kind() != Value::Kind::Double ||
                       std::signbit(v.doubleValue()) == std::signbit(asked->doubleValue()));
    if (!same) {
      answer = change(v);
      asked = v;
    }
    return answer;
  };
  return executeCalling("UPDATE " + t + " SET " + c + " = " + f + "(" + c + ") WHERE " + c +
                            " IS NOT NULL AND " + f + "(" + c + ") IS NOT NULL",
                        f, once);
}

int64_t Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(handle()); }

void Connection::beginTransaction() {
  execute("SAVEPOINT tsst_" + std::to_string(savepoints_ + 1));
  ++savepoints_;
}

void Connection::commit() {
  if (savepoints_ == 0) throw dbError(kErrArguments, "No transaction is open.");
  execute("RELEASE tsst_" + std::to_string(savepoints_));
  --savepoints_;
}

void Connection::rollback() {
  if (savepoints_ == 0) throw dbError(kErrArguments, "No transaction is open.");
  std::string name = "tsst_" + std::to_string(savepoints_);
  if (savepoints_ == 1) {
    // The outermost one ends the transaction: the file is not touched at all (a rollback to it
    // and a release would write the restored pages back, with a new change counter).
    execute("ROLLBACK");
  } else {
    execute("ROLLBACK TO " + name);
    execute("RELEASE " + name);
  }
  --savepoints_;
}

std::optional<std::string> Connection::findTable(std::string_view name) {
  Statement st(*this,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
  st.bind({Value(name)});
  if (!st.step()) return std::nullopt;
  return readColumn(st.get(), 0).toText();
}

std::string Connection::table(std::string_view name) {
  auto t = findTable(name);
  if (!t) throw dbError(kErrItemNotFound, "The table '" + std::string(name) + "' does not exist.");
  return *t;
}

std::vector<ColumnInfo> Connection::columns(std::string_view tableName) {
  std::string t = table(tableName);
  Statement st(*this, "SELECT name, type, pk FROM pragma_table_info(?)");
  st.bind({Value(t)});
  std::vector<ColumnInfo> out;
  while (st.step()) {
    ColumnInfo ci;
    ci.name = readColumn(st.get(), 0).toText();
    ci.declaredType = readColumn(st.get(), 1).toText();
    ci.type = fieldTypeOf(ci.declaredType);
    ci.primaryKey = sqlite3_column_int(st.get(), 2) != 0;
    out.push_back(std::move(ci));
  }
  return out;
}

bool Connection::hasColumn(std::string_view tableName, std::string_view name) {
  for (const auto& c : columns(tableName)) {
    if (equalsNoCase(c.name, name)) return true;
  }
  return false;
}

std::string Connection::column(std::string_view tableName, std::string_view name) {
  for (const auto& c : columns(tableName)) {
    if (equalsNoCase(c.name, name)) return c.name;
  }
  throw dbError(kErrItemNotFound, "The column '" + std::string(name) + "' does not exist in " +
                                      std::string(tableName) + ".");
}

// ---------------------------------------------------------------------------------------------
// Recordset

Recordset Recordset::fromStatement(const std::shared_ptr<Connection>& conn, std::string_view sql,
                                   const std::vector<Value>& params, bool withKey) {
  Statement st(*conn, sql);
  st.bind(params);
  Recordset rs;
  rs.conn_ = conn;
  sqlite3_stmt* s = st.get();
  int n = sqlite3_column_count(s);
  int first = withKey ? 1 : 0;
  std::vector<bool> typeKnown;
  for (int i = first; i < n; ++i) {
    Field f;
    f.name = sqlite3_column_name(s, i);
    const char* decl = sqlite3_column_decltype(s, i);
    typeKnown.push_back(decl != nullptr);
    f.type = decl ? fieldTypeOf(decl) : FieldType::Text;
    rs.index_.emplace(upperText(f.name), static_cast<int>(rs.fields_.size()));
    rs.fields_.push_back(std::move(f));
  }
  const size_t nf = rs.fields_.size();
  int64_t counter = 0;
  while (st.step()) {
    Row row;
    row.key = withKey ? readKey(s, 0) : Value(static_cast<long long>(++counter));
    row.values.reserve(nf);
    for (size_t i = 0; i < nf; ++i) {
      int col = static_cast<int>(i) + first;
      if (!typeKnown[i] && sqlite3_column_type(s, col) != SQLITE_NULL) {
        // An expression column takes the type of its first value.
        int t = sqlite3_column_type(s, col);
        rs.fields_[i].type = t == SQLITE_INTEGER ? FieldType::Long
                             : t == SQLITE_FLOAT ? FieldType::Double
                                                 : FieldType::Text;
        typeKnown[i] = true;
      }
      row.values.push_back(readColumn(s, col));
    }
    rs.rows_.push_back(std::move(row));
  }
  rs.view_.resize(rs.rows_.size());
  for (size_t i = 0; i < rs.view_.size(); ++i) rs.view_[i] = i;
  return rs;
}

namespace {

// What openTable selects: the table's stored name, its columns, how its rows are addressed
// (empty: they cannot be), and the condition and order as SQL with their bound values.
struct Selection {
  std::string table;
  std::vector<ColumnInfo> cols;
  std::string key;
  std::string where;  // " WHERE ..." or empty
  std::string order;  // " ORDER BY ..." (ties in the table's order) or empty
  std::vector<Value> params;

  const ColumnInfo& info(const std::string& name) const {
    for (const auto& c : cols) {
      if (equalsNoCase(c.name, name)) return c;
    }
    throw dbError(kErrItemNotFound,
                  "The column '" + name + "' does not exist in " + table + ".");
  }
};

Selection selectionOf(Connection& conn, std::string_view table, const Filter& where,
                      const Sort& orderBy) {
  Selection s;
  s.table = conn.table(table);
  s.cols = conn.columns(s.table);
  // Rows are addressed by the table's declared key when it is an INTEGER PRIMARY KEY (the row
  // id itself, under a name of the table's own), else by whichever of the row id's names no
  // column of the table takes: a list with a column named "rowid" must not decide which rows
  // a write touches. A table that leaves no way to address a row is read-only.
  int keyColumns = 0;
  for (const auto& c : s.cols) keyColumns += c.primaryKey ? 1 : 0;
  for (const auto& c : s.cols) {
    if (keyColumns == 1 && c.primaryKey && equalsNoCase(c.declaredType, "INTEGER"))
      s.key = quoteIdentifier(c.name);
  }
  for (const char* alias : {"rowid", "_rowid_", "oid"}) {
    if (!s.key.empty()) break;
    bool taken = false;
    for (const auto& c : s.cols) taken = taken || equalsNoCase(c.name, alias);
    if (!taken) s.key = alias;
  }
  for (size_t i = 0; i < where.size(); ++i) {
    const Condition& c = where[i];
    const ColumnInfo& ci = s.info(c.column);
    Field f{ci.name, ci.type};
    Value v = conditionValue(f, c);
    s.where += i == 0 ? " WHERE " : " AND ";
    s.where += quoteIdentifier(ci.name);
    if (v.isNull()) {
      s.where += c.op == Op::Eq ? " IS NULL" : " IS NOT NULL";
      continue;
    }
    s.where += std::string(" ") + opText(c.op) + " ?";
    if (v.kind() == Value::Kind::Text) s.where += " COLLATE NOCASE";
    if (v.kind() == Value::Kind::Bool) v = Value(v.boolValue() ? -1 : 0);
    s.params.push_back(std::move(v));
  }
  for (size_t i = 0; i < orderBy.size(); ++i) {
    const ColumnInfo& ci = s.info(orderBy[i].column);
    s.order += i == 0 ? " ORDER BY " : ", ";
    s.order += quoteIdentifier(ci.name);
    if (ci.type == FieldType::Text) s.order += " COLLATE NOCASE";
    s.order += orderBy[i].direction == Direction::Asc ? " ASC" : " DESC";
  }
  // Ties, and a selection without an order, keep the table's order: an index that serves a
  // condition must not decide which row comes first.
  if (!s.key.empty()) s.order += (orderBy.empty() ? " ORDER BY " : ", ") + s.key + " ASC";
  return s;
}

}  // namespace

Recordset Recordset::openTable(const std::shared_ptr<Connection>& conn, std::string_view table,
                               const Filter& where, const Sort& orderBy) {
  Selection s = selectionOf(*conn, table, where, orderBy);
  std::string sql = "SELECT " + (s.key.empty() ? std::string("NULL") : s.key) + ", * FROM " +
                    quoteIdentifier(s.table) + s.where + s.order;
  Recordset rs = fromStatement(conn, sql, s.params, true);
  // The declared types of the table, so values are converted on assignment as they would be.
  for (auto& f : rs.fields_) f.type = s.info(f.name).type;
  rs.table_ = s.table;
  rs.key_ = s.key;
  rs.updatable_ = !s.key.empty();
  return rs;
}

Recordset Recordset::openTableLazily(const std::shared_ptr<Connection>& conn,
                                     std::string_view table, const Filter& where,
                                     const Sort& orderBy) {
  Selection s = selectionOf(*conn, table, where, orderBy);
  if (s.key.empty()) return openTable(conn, table, where, orderBy);
  Recordset rs;
  rs.conn_ = conn;
  for (const auto& c : s.cols) {
    rs.index_.emplace(upperText(c.name), static_cast<int>(rs.fields_.size()));
    rs.fields_.push_back({c.name, c.type});
  }
  {
    Statement st(*conn, "SELECT " + s.key + " FROM " + quoteIdentifier(s.table) + s.where + s.order);
    st.bind(s.params);
    while (st.step()) {
      Row row;
      row.key = readKey(st.get(), 0);
      // A row no key addresses could not be read later: such a table is read at once.
      if (row.key.isNull()) return openTable(conn, table, where, orderBy);
      row.loaded = false;
      rs.rows_.push_back(std::move(row));
    }
  }
  rs.lazy_ = !rs.rows_.empty();
  rs.view_.resize(rs.rows_.size());
  for (size_t i = 0; i < rs.view_.size(); ++i) rs.view_[i] = i;
  rs.table_ = s.table;
  rs.key_ = s.key;
  rs.updatable_ = true;
  return rs;
}

std::vector<Value>& Recordset::valuesOf(size_t rowIndex) const {
  if (!rows_[rowIndex].loaded) loadPage(rowIndex);
  return rows_[rowIndex].values;
}

void Recordset::loadPage(size_t rowIndex) const {
  constexpr size_t kPage = 200;
  std::vector<size_t> page;
  std::string marks;
  std::vector<Value> keys;
  for (size_t r = rowIndex; r < rows_.size() && page.size() < kPage; ++r) {
    if (rows_[r].loaded) continue;
    page.push_back(r);
    keys.push_back(rows_[r].key);
    marks += marks.empty() ? "?" : ", ?";
  }
  // A row gone from the file since the keys were read shows Null in every field.
  for (size_t r : page) rows_[r].values.assign(fields_.size(), Value());
  Statement st(*conn_, "SELECT " + key_ + ", * FROM " + quoteIdentifier(table_) + " WHERE " +
                           key_ + " IN (" + marks + ")");
  st.bind(keys);
  sqlite3_stmt* s = st.get();
  std::vector<std::pair<int, size_t>> columns;  // statement column -> field
  for (int c = 1; c < sqlite3_column_count(s); ++c) {
    const int fi = fieldIndex(sqlite3_column_name(s, c));
    if (fi >= 0) columns.emplace_back(c, static_cast<size_t>(fi));
  }
  size_t next = 0;  // rows come back mostly in the page's order
  while (st.step()) {
    const Value key = readKey(s, 0);
    for (size_t tried = 0; tried < page.size(); ++tried, ++next) {
      if (next >= page.size()) next = 0;
      Row& row = rows_[page[next]];
      if (!(row.key == key)) continue;
      for (const auto& [c, fi] : columns) row.values[fi] = readColumn(s, c);
      ++next;
      break;
    }
  }
  for (size_t r : page) rows_[r].loaded = true;
}

void Recordset::loadAll() const {
  if (!lazy_) return;
  for (size_t r = 0; r < rows_.size(); ++r)
    if (!rows_[r].loaded) loadPage(r);
  lazy_ = false;
}

int Recordset::removeFirst(const std::shared_ptr<Connection>& conn, std::string_view table,
                           const Filter& where, const Sort& orderBy, long count) {
  Selection s = selectionOf(*conn, table, where, orderBy);
  if (count <= 0) return 0;
  const std::string t = quoteIdentifier(s.table);
  if (s.key.empty()) {
    // As deleting row by row: refused only when there is a row to delete.
    if (conn->scalar("SELECT count(*) FROM " + t + s.where, s.params).toLong() == 0) return 0;
    throw dbError(kErrNotUpdatable, "Current Recordset does not support updating.");
  }
  std::vector<Value> params = s.params;
  params.emplace_back(static_cast<long long>(count));
  // The key is bound back exactly as the file holds it, so a key of 1.4 names its own row.
  return conn->execute("DELETE FROM " + t + " WHERE " + s.key + " IN (SELECT " + s.key +
                           " FROM " + t + s.where + s.order + " LIMIT ?)",
                       params);
}

Recordset Recordset::query(const std::shared_ptr<Connection>& conn, std::string_view sql,
                           const std::vector<Value>& params) {
  return fromStatement(conn, sql, params, false);
}

Recordset Recordset::inMemory(std::vector<Field> fields) {
  Recordset rs;
  rs.fields_ = std::move(fields);
  for (size_t i = 0; i < rs.fields_.size(); ++i) {
    rs.index_.emplace(upperText(rs.fields_[i].name), static_cast<int>(i));
  }
  rs.updatable_ = true;
  return rs;
}

Recordset Recordset::disconnected() const {
  loadAll();
  Recordset rs = *this;
  rs.conn_.reset();
  rs.table_.clear();
  rs.key_.clear();
  rs.updatable_ = true;
  rs.mode_ = Mode::None;
  rs.buffer_.clear();
  rs.dirty_.clear();
  return rs;
}

void Recordset::moveFirst() {
  if (mode_ != Mode::None) update();
  pos_ = 0;
}

void Recordset::moveNext() {
  if (mode_ != Mode::None) update();
  if (pos_ >= view_.size()) throw dbError(kErrNoCurrentRecord,
                                          "Either BOF or EOF is True, or the current record has "
                                          "been deleted. Requested operation requires a current "
                                          "record.");
  ++pos_;
}

void Recordset::moveLast() {
  if (mode_ != Mode::None) update();
  pos_ = view_.empty() ? 0 : view_.size() - 1;
}

void Recordset::moveTo(int position) {
  if (mode_ != Mode::None) update();
  if (position < 0 || static_cast<size_t>(position) > view_.size()) {
    throw dbError(kErrNoCurrentRecord,
                  "Either BOF or EOF is True, or the current record has been deleted. Requested "
                  "operation requires a current record.");
  }
  pos_ = static_cast<size_t>(position);
}

const Value& Recordset::valueAt(int position, int index) const {
  if (index < 0 || static_cast<size_t>(index) >= fields_.size()) {
    throw dbError(kErrItemNotFound,
                  "Item cannot be found in the collection corresponding to the requested name "
                  "or ordinal.");
  }
  if (position < 0 || static_cast<size_t>(position) >= view_.size()) {
    throw dbError(kErrNoCurrentRecord,
                  "Either BOF or EOF is True, or the current record has been deleted. Requested "
                  "operation requires a current record.");
  }
  if (mode_ == Mode::Edit && static_cast<size_t>(position) == pos_)
    return shown(index, buffer_[static_cast<size_t>(index)]);
  return shown(index, valuesOf(view_[static_cast<size_t>(position)])[static_cast<size_t>(index)]);
}

int Recordset::fieldIndex(std::string_view name) const {
  auto it = index_.find(upperText(name));
  return it == index_.end() ? -1 : it->second;
}

int Recordset::requireField(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) {
    throw dbError(kErrItemNotFound,
                  "Item cannot be found in the collection corresponding to the requested name "
                  "or ordinal: " + std::string(name));
  }
  return i;
}

const std::string& Recordset::fieldName(std::string_view name) const {
  return fields_[static_cast<size_t>(requireField(name))].name;
}

void Recordset::requireCurrent() const {
  if (pos_ >= view_.size()) {
    throw dbError(kErrNoCurrentRecord,
                  "Either BOF or EOF is True, or the current record has been deleted. Requested "
                  "operation requires a current record.");
  }
}

const Value& Recordset::value(int index) const {
  const Value& v = stored(index);
  return shown(index, v);
}

const Value& Recordset::value(std::string_view field) const { return value(requireField(field)); }

const Value& Recordset::stored(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= fields_.size()) {
    throw dbError(kErrItemNotFound,
                  "Item cannot be found in the collection corresponding to the requested name "
                  "or ordinal.");
  }
  if (mode_ != Mode::None) return buffer_[static_cast<size_t>(index)];
  requireCurrent();
  return valuesOf(view_[pos_])[static_cast<size_t>(index)];
}

const Value& Recordset::stored(std::string_view field) const { return stored(requireField(field)); }

const Value& Recordset::shown(int index, const Value& v) const {
  static const Value kYes(true), kNo(false);
  if (fields_[static_cast<size_t>(index)].type == FieldType::Bool && v.kind() == Value::Kind::Long)
    return v.longValue() != 0 ? kYes : kNo;
  return v;
}

void Recordset::setValue(std::string_view field, const Value& v) {
  int i = requireField(field);
  if (!updatable_) {
    throw dbError(kErrNotUpdatable, "Current Recordset does not support updating.");
  }
  if (mode_ == Mode::None) {
    requireCurrent();
    buffer_ = valuesOf(view_[pos_]);
    dirty_.assign(fields_.size(), false);
    mode_ = Mode::Edit;
  }
  buffer_[static_cast<size_t>(i)] = convertTo(fields_[static_cast<size_t>(i)].type, v);
  dirty_[static_cast<size_t>(i)] = true;
}

void Recordset::setStored(std::string_view field, const Value& number) {
  const int i = requireField(field);
  if (!updatable_) {
    throw dbError(kErrNotUpdatable, "Current Recordset does not support updating.");
  }
  if (!number.isNumber()) throw vb::typeMismatchError(kErrSource);
  const double d = numberOf(number);
  if (!std::isfinite(d)) throw vb::overflowError(kErrSource);
  if (mode_ == Mode::None) {
    requireCurrent();
    buffer_ = valuesOf(view_[pos_]);
    dirty_.assign(fields_.size(), false);
    mode_ = Mode::Edit;
  }
  Value& slot = buffer_[static_cast<size_t>(i)];
  switch (slot.kind()) {
    case Value::Kind::Text:  // a number held as text stays a text, the number's own
      slot = Value(number.kind() == Value::Kind::Long ? vb::CStr(number.longValue()) : vb::CStr(d));
      break;
    case Value::Kind::Double: slot = Value(d); break;
    default:
      slot = number.kind() == Value::Kind::Bool ? Value(d) : number;
      break;
  }
  dirty_[static_cast<size_t>(i)] = true;
}

void Recordset::addNew() {
  if (!updatable_) {
    throw dbError(kErrNotUpdatable, "Current Recordset does not support updating.");
  }
  if (mode_ != Mode::None) update();
  buffer_.assign(fields_.size(), Value());
  dirty_.assign(fields_.size(), false);
  mode_ = Mode::Add;
}

void Recordset::cancelUpdate() {
  mode_ = Mode::None;
  buffer_.clear();
  dirty_.clear();
}

void Recordset::rereadRow(size_t rowIndex) {
  wholeIndex_ = {};
  Statement st(*conn_, "SELECT " + key_ + ", * FROM " + quoteIdentifier(table_) + " WHERE " +
                           key_ + " = ?");
  st.bind({rows_[rowIndex].key});
  valuesOf(rowIndex);
  if (!st.step()) return;
  sqlite3_stmt* s = st.get();
  int n = sqlite3_column_count(s);
  for (int c = 1; c < n; ++c) {
    int fi = fieldIndex(sqlite3_column_name(s, c));
    if (fi >= 0) {
      rows_[rowIndex].values[static_cast<size_t>(fi)] = readColumn(s, c);
    }
  }
}

void Recordset::update() {
  if (mode_ == Mode::None) return;
  wholeIndex_ = {};
  Mode mode = mode_;
  std::vector<Value> buffer = std::move(buffer_);
  std::vector<bool> dirty = std::move(dirty_);
  cancelUpdate();

  if (conn_) {
    std::vector<Value> params;
    std::string names, marks, sets;
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (!dirty[i]) continue;
      Value v = buffer[i];
      if (v.kind() == Value::Kind::Bool) v = Value(v.boolValue() ? -1 : 0);
      params.push_back(std::move(v));
      if (!names.empty()) {
        names += ", ";
        marks += ", ";
        sets += ", ";
      }
      names += quoteIdentifier(fields_[i].name);
      marks += "?";
      sets += quoteIdentifier(fields_[i].name) + " = ?";
    }
    if (mode == Mode::Add) {
      // The key the file gave the row comes back with it: where the key is not the row id,
      // the row id would name another row.
      std::string sql = "INSERT INTO " + quoteIdentifier(table_) +
                        (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")") +
                        " RETURNING " + key_;
      Row row;
      {
        Statement st(*conn_, sql);
        st.bind(params);
        if (st.step()) row.key = readKey(st.get(), 0);
        while (st.step()) {
        }
      }
      row.values = std::move(buffer);
      rows_.push_back(std::move(row));
      rereadRow(rows_.size() - 1);
      view_.push_back(rows_.size() - 1);
      pos_ = view_.size() - 1;
      return;
    }
    if (params.empty()) return;
    const size_t r = view_[pos_];
    params.push_back(rows_[r].key);
    // A write that does not touch exactly its one row leaves the file as it was.
    Transaction tx(*conn_);
    int changed = conn_->execute(
        "UPDATE " + quoteIdentifier(table_) + " SET " + sets + " WHERE " + key_ + " = ?", params);
    if (changed != 1) {
      throw dbError(kErrRowNotFound,
                    "Row cannot be located for updating. Some values may have been changed "
                    "since it was last read.");
    }
    tx.commit();
    rows_[r].values = std::move(buffer);
    return;
  }

  if (mode == Mode::Add) {
    Row row;
    row.key = Value(static_cast<long long>(rows_.size() + 1));
    row.values = std::move(buffer);
    rows_.push_back(std::move(row));
    view_.push_back(rows_.size() - 1);
    pos_ = view_.size() - 1;
  } else {
    rows_[view_[pos_]].values = std::move(buffer);
  }
}

void Recordset::remove() {
  if (!updatable_) {
    throw dbError(kErrNotUpdatable, "Current Recordset does not support updating.");
  }
  if (mode_ == Mode::Add) {
    cancelUpdate();
    return;
  }
  cancelUpdate();
  requireCurrent();
  const size_t r = view_[pos_];
  if (conn_) {
    Transaction tx(*conn_);
    int changed =
        conn_->execute("DELETE FROM " + quoteIdentifier(table_) + " WHERE " + key_ + " = ?",
                       {rows_[r].key});
    if (changed != 1) {
      throw dbError(kErrRowNotFound,
                    "Row cannot be located for updating. Some values may have been changed "
                    "since it was last read.");
    }
    tx.commit();
  }
  rows_[r].deleted = true;
  view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(pos_));
}

std::vector<std::pair<int, Condition>> Recordset::resolve(const Filter& f) const {
  std::vector<std::pair<int, Condition>> terms;
  for (const auto& c : f) {
    int i = requireField(c.column);
    Condition cc = c;
    cc.value = conditionValue(fields_[static_cast<size_t>(i)], c);
    terms.emplace_back(i, std::move(cc));
  }
  return terms;
}

bool Recordset::matches(const Row& row, const std::vector<std::pair<int, Condition>>& terms) const {
  for (const auto& [i, c] : terms) {
    const Value& v = shown(i, row.values[static_cast<size_t>(i)]);
    if (c.value.isNull()) {
      if ((c.op == Op::Eq) != v.isNull()) return false;
      continue;
    }
    if (v.isNull()) return false;  // Null matches no comparison
    if (!opHolds(c.op, compareValues(v, c.value))) return false;
  }
  return true;
}

// A filter of one Eq term on a whole number (a row's key, as label text and the runs look parts
// up) reads only the rows that can match: those holding that number, and those holding no whole
// number, which compare as before. Rows holding another whole number never equal it.
const std::vector<size_t>* Recordset::indexed(const std::vector<std::pair<int, Condition>>& terms) {
  if (terms.size() != 1) return nullptr;
  const auto& [field, c] = terms[0];
  if (c.op != Op::Eq || c.value.kind() != Value::Kind::Long ||
      fields_[static_cast<size_t>(field)].type == FieldType::Bool)
    return nullptr;
  if (wholeIndex_.field != field) {
    wholeIndex_ = {};
    wholeIndex_.field = field;
    for (size_t r = 0; r < rows_.size(); ++r) {
      const Value& v = rows_[r].values[static_cast<size_t>(field)];
      if (v.kind() == Value::Kind::Long)
        wholeIndex_.rows[v.longValue()].push_back(r);
      else
        wholeIndex_.others.push_back(r);
    }
  }
  static const std::vector<size_t> kNone;
  const auto it = wholeIndex_.rows.find(c.value.longValue());
  const std::vector<size_t>& same = it == wholeIndex_.rows.end() ? kNone : it->second;
  if (wholeIndex_.others.empty()) return &same;
  wholeIndex_.candidates.clear();
  std::merge(same.begin(), same.end(), wholeIndex_.others.begin(), wholeIndex_.others.end(),
             std::back_inserter(wholeIndex_.candidates));
  return &wholeIndex_.candidates;
}

void Recordset::rebuildView() {
  auto terms = resolve(filter_);
  std::vector<std::pair<int, Direction>> keys;
  for (const auto& k : sort_) keys.emplace_back(requireField(k.column), k.direction);
  if (!terms.empty() || !keys.empty()) loadAll();
  view_.clear();
  if (const auto* candidates = indexed(terms)) {
    for (size_t r : *candidates)
      if (!rows_[r].deleted && matches(rows_[r], terms)) view_.push_back(r);
  } else if (terms.empty()) {
    // Every row again (a cleared filter): written in place, as this runs after every lookup.
    view_.resize(rows_.size());
    size_t n = 0;
    for (size_t r = 0; r < rows_.size(); ++r)
      if (!rows_[r].deleted) view_[n++] = r;
    view_.resize(n);
  } else {
    for (size_t r = 0; r < rows_.size(); ++r) {
      if (!rows_[r].deleted && matches(rows_[r], terms)) view_.push_back(r);
    }
  }
  if (!keys.empty()) {
    std::stable_sort(view_.begin(), view_.end(), [&](size_t a, size_t b) {
      for (const auto& [i, dir] : keys) {
        const Value& x = shown(i, rows_[a].values[static_cast<size_t>(i)]);
        const Value& y = shown(i, rows_[b].values[static_cast<size_t>(i)]);
        int c;
        if (x.isNull() || y.isNull()) {
          c = x.isNull() == y.isNull() ? 0 : (x.isNull() ? -1 : 1);
        } else {
          c = compareValues(x, y);
        }
        if (c != 0) return dir == Direction::Asc ? c < 0 : c > 0;
      }
      return false;
    });
  }
  pos_ = 0;
}

void Recordset::setFilter(const Filter& filter) {
  if (mode_ != Mode::None) update();
  resolve(filter);  // refuse a bad filter before changing anything
  filter_ = filter;
  rebuildView();
}

void Recordset::setSort(const Sort& sort) {
  if (mode_ != Mode::None) update();
  for (const auto& k : sort) requireField(k.column);
  sort_ = sort;
  rebuildView();
}

bool Recordset::find(const Condition& condition) {
  if (mode_ != Mode::None) update();
  auto terms = resolve({condition});
  loadAll();
  for (; pos_ < view_.size(); ++pos_) {
    if (matches(rows_[view_[pos_]], terms)) return true;
  }
  return false;
}

}  // namespace tsst::db
