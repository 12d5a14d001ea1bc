#pragma once
// The station's databases (.mdb, .tdb) are SQLite files. This layer gives the screens what they
// need of them, shaped the way they have always used them:
//   - a Connection opens an existing file (never creates one), runs single statements with bound
//     values, transactions, and answers schema questions (tables, columns, quoted identifiers);
//   - a Recordset is a client-side snapshot of rows: fields by name without regard to case,
//     Null-aware values, move first/next, EOF, record count, in-memory Filter, Sort and Find,
//     AddNew/Update/Delete written to the file at once by the row's key, a disconnected copy,
//     and recordsets built in memory from declared fields.
// Nothing here turns outside text into SQL: identifiers are checked against the table's real
// columns and quoted, values are always bound, sort directions are only ASC or DESC.
// Failures are vb::Error with number, description and source.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/vb/vb.h"

struct sqlite3;

namespace tsst::db {

// Error numbers, as the screens have always reported them.
inline constexpr int kErrEngine = -2147467259;          // the file or the statement failed
inline constexpr int kErrArguments = 3001;              // bad filter, sort or argument
inline constexpr int kErrNoCurrentRecord = 3021;        // EOF, or the row was deleted
inline constexpr int kErrNotUpdatable = 3251;           // a read-only recordset
inline constexpr int kErrItemNotFound = 3265;           // no such field, column or table
inline constexpr int kErrClosed = 3704;                 // the connection is closed
inline constexpr int kErrRowNotFound = -2147217864;     // the row to write is gone
inline constexpr const char* kErrSource = "TSST database";

// The value type of a field, as the station's databases name them. Integer is 16-bit, Long 32-bit; Bool is
// stored as -1 / 0.
enum class FieldType { Long, Integer, Double, Text, Bool };

// A field value: Null, a whole number, a Double, a text or a Yes/No.
class Value {
 public:
  enum class Kind { Null, Long, Double, Text, Bool };

  Value() = default;
  Value(int v) : v_(int64_t{v}) {}
  Value(long v) : v_(int64_t{v}) {}
  Value(long long v) : v_(int64_t{v}) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNumber() const { return kind() == Kind::Long || kind() == Kind::Double || kind() == Kind::Bool; }

  // Conversions as VB makes them; Null raises error 94 "Invalid use of Null" (text gives "").
  int64_t toLong() const;        // banker's rounding; a text must be a number (error 13)
  double toDouble() const;
  bool toBool() const;           // not 0 is True
  std::string toText() const;    // the value joined to an empty text: Null "", True "True"

  // The raw parts (kind must match).
  int64_t longValue() const { return std::get<int64_t>(v_); }
  double doubleValue() const { return std::get<double>(v_); }
  const std::string& textValue() const { return std::get<std::string>(v_); }
  bool boolValue() const { return std::get<bool>(v_); }

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, int64_t, double, std::string, bool> v_;
};

// A value converted to a field's type, as assignment does: Long rounds half to even and checks
// the range (error 6), a text must read as a number (error 13), Bool becomes -1/0, numbers
// become their text in a Text field. Null stays Null.
Value convertTo(FieldType type, const Value& v);

// The type a declared SQLite column type stands for ("INTEGER" Long, "SMALLINT" Integer,
// "REAL" Double, "TEXT" Text, "BOOLEAN" Bool, "Long" Long ...). Unknown or empty: Text.
FieldType fieldTypeOf(std::string_view declaredType);

// Text comparison without regard to case (ASCII letters), as the station's tables compare.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

// A column's name inside double quotes, quotes doubled. Used only on names already checked.
std::string quoteIdentifier(std::string_view name);

struct ColumnInfo {
  std::string name;
  std::string declaredType;
  FieldType type;
  bool primaryKey = false;
};

// SQLite's rollback journal, kept beside a database while it is written, is named after the
// database with this added ("list.tdb-journal"). A database can be written only where its
// folder holds that name too: whatever saves a database under a name asks for the room (the
// save dialogs refuse a name without it), and Connection::open refuses a file that lacks it.
inline constexpr std::string_view kJournalSuffix = "-journal";

enum class Origin {
  Own,      // a database we built and deliver (layouts, templates, settings)
  Outside,  // a parts list from elsewhere: opened with SQLite's defensive settings
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Opens an existing database file. Windows path texts are mapped for writing
  // (tsst::fs::mapPathForWriting: a file beside the program is refused) and found without regard
  // to case. A missing file, a refused path or a file that is not a database is an error, and so
  // is a file whose name leaves its folder no room for the journal's (kJournalSuffix added), which
  // would open but fail every write. Files from outside are opened defensively: no triggers, no
  // views, no functions from the schema, no changes to the schema's internals.
  // A database we built is switched to a rollback journal at once; one from outside is left in
  // its journal mode until its caller keeps it (keepRollbackJournal), so that a list refused
  // after the opening is left as it was.
  static std::shared_ptr<Connection> open(const std::string& path, Origin origin = Origin::Outside);
  // Opens an existing database file for reading only, with the same checks as open (but mapped
  // for reading, so a file delivered beside the program is found): nothing the
  // connection does can write the file or its journal (a write is an engine error). How a file is
  // judged before it is copied or kept: a file that is not a database fails here untouched.
  static std::shared_ptr<Connection> openReadOnly(const std::string& path,
                                                  Origin origin = Origin::Outside);
  // A copy in memory of the database as it is now, the rows of its -wal file included, read
  // without a write to the database or its -wal and -shm files (save for a log that has no -shm,
  // which can only be read by rebuilding it). Writes go to the copy only.
  static std::shared_ptr<Connection> openCopy(const std::string& path,
                                              Origin origin = Origin::Outside);
  // True when the file is a database in write-ahead-log mode (its header says so).
  static bool isWriteAheadLog(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& path() const { return path_; }
  // The file on disk the connection reads and writes, as the engine opened it ("" in memory).
  std::string diskFile() const;
  bool isOpen() const { return db_ != nullptr; }
  void close();
  // Switches the file to a rollback journal, so that the closed file is complete on its own.
  void keepRollbackJournal();

  // Runs one statement with bound values ("?" placeholders) and returns the rows it changed.
  // A text holding more than one statement is refused.
  int execute(std::string_view sql, const std::vector<Value>& params = {});
  // The first column of the first row of a query (Null when there is no row).
  Value scalar(std::string_view sql, const std::vector<Value>& params = {});
  int64_t lastInsertRowid() const;

  // Changes one column of every row of a table in one statement: each value that is not Null
  // is handed to change as the file stores it (a whole number, a real or a text), and the row
  // is written when change gives a new value (nullopt: left as it is; a new value is never
  // Null); change depends on the value alone, as it is asked once for rows in a row that hold
  // the same value. Table and column are checked and quoted. A vb::Error thrown by change fails the
  // statement, leaves the table as it was and is thrown again here. The rows changed.
  int updateColumn(std::string_view table, std::string_view column,
                   const std::function<std::optional<Value>(const Value& stored)>& change);

  // Runs one statement (as execute) in which name(x) calls fn with x as the file stores it and
  // gives fn's value (nullopt: Null). Only this statement can call it, never a schema. A
  // vb::Error thrown by fn fails the statement and is thrown again here.
  int executeCalling(std::string_view sql, const std::string& name,
                     const std::function<std::optional<Value>(const Value&)>& fn,
                     const std::vector<Value>& params = {});

  // Attaches an existing database file under the name schema, for reading only: the same path
  // checks as open, and the engine refuses any write to it. False, with nothing attached, when
  // the connection holds as many attached files as the engine allows. Attaching works inside a
  // transaction; detaching only outside one.
  bool attachReadOnly(const std::string& path, std::string_view schema);
  void detach(std::string_view schema);

  // Transactions nest: the outermost one decides what reaches the file.
  void beginTransaction();
  void commit();
  void rollback();
  bool inTransaction() const { return savepoints_ > 0; }

  // Schema. Names are matched without regard to case; the answers give the stored spelling.
  std::optional<std::string> findTable(std::string_view name);
  std::vector<ColumnInfo> columns(std::string_view table);
  // The stored name of a column; error 3265 when the table has no such column.
  std::string column(std::string_view table, std::string_view name);
  // The stored name of a table; error 3265 when there is no such table.
  std::string table(std::string_view name);
  bool hasColumn(std::string_view table, std::string_view name);

  sqlite3* handle() const;  // for the layer itself

 private:
  Connection() = default;
  // Opens an existing file with the engine's flags (the name given as a path or a URI) and
  // checks that it is a database.
  static std::shared_ptr<Connection> openExisting(const std::string& path, const std::string& name,
                                                  int flags, Origin origin);
  [[noreturn]] void fail(const std::string& what) const;
  sqlite3* db_ = nullptr;
  std::string path_;
  int savepoints_ = 0;
};

// Commits on commit(); rolls back when it goes out of scope without one.
class Transaction {
 public:
  explicit Transaction(Connection& c) : c_(c) { c_.beginTransaction(); }
  ~Transaction() {
    if (!done_) {
      try {
        c_.rollback();
      } catch (...) {
      }
    }
  }
  void commit() {
    c_.commit();
    done_ = true;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  Connection& c_;
  bool done_ = false;
};

// One term of a filter or a query condition: column, operator, value. Terms are joined by AND.
// Text is compared without regard to case. A Null value with Eq / Ne tests for Null / not Null.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
struct Condition {
  std::string column;
  Op op = Op::Eq;
  Value value;
};
using Filter = std::vector<Condition>;

enum class Direction { Asc, Desc };
struct SortKey {
  std::string column;
  Direction direction = Direction::Asc;
};
using Sort = std::vector<SortKey>;

// "ASC" or "DESC" in any letter case, blanks around allowed; anything else is refused.
std::optional<Direction> parseDirection(std::string_view text);

struct Field {
  std::string name;
  FieldType type = FieldType::Text;
};

class Recordset {
 public:
  Recordset() = default;

  // Every row of a table (with conditions and an order evaluated by SQLite, values bound,
  // names checked and quoted; ties and an empty order in the table's order), updatable: AddNew,
  // Update and Delete write to the file at once, each row addressed by the table's INTEGER
  // PRIMARY KEY or else by a row-id name no column shadows (none left: read-only), with the key
  // bound exactly as the file holds it (a key that is not the row id may hold 1.4 or a text). A
  // write that would not touch exactly its one row changes nothing. A stored infinity is
  // Overflow.
  static Recordset openTable(const std::shared_ptr<Connection>& conn, std::string_view table,
                             const Filter& where = {}, const Sort& orderBy = {});
  // The same recordset as openTable, read as it is looked at: only the rows' keys are read now,
  // a row's values when first asked for (with the rows after it, a page at a time), and every
  // row's once a filter, an order, a search or a disconnected copy needs them. For a grid over
  // a long table, which reads only the rows it paints. Its reads use the connection on the
  // caller's thread whenever a value is asked for. A table whose rows cannot be addressed by
  // a key is read at once.
  static Recordset openTableLazily(const std::shared_ptr<Connection>& conn, std::string_view table,
                                   const Filter& where = {}, const Sort& orderBy = {});
  // Deletes, in one statement, the first count rows that openTable with the same table, filter
  // and order would show (fewer when fewer pass). Refused (3251) for a table whose rows cannot
  // be addressed. The rows deleted.
  static int removeFirst(const std::shared_ptr<Connection>& conn, std::string_view table,
                         const Filter& where, const Sort& orderBy, long count);
  // The rows of one of our own fixed queries, with bound values; read-only.
  static Recordset query(const std::shared_ptr<Connection>& conn, std::string_view sql,
                         const std::vector<Value>& params = {});
  // An empty recordset with declared fields and no connection; rows live in memory.
  static Recordset inMemory(std::vector<Field> fields);

  // A copy with no connection: its rows, filter and order; further edits stay in memory.
  Recordset disconnected() const;
  bool isConnected() const { return conn_ != nullptr; }

  // Navigation over the rows that pass the filter, in the current order.
  int recordCount() const { return static_cast<int>(view_.size()); }
  bool eof() const { return pos_ >= view_.size(); }
  // Moving writes a pending edit first, as leaving a row always has.
  void moveFirst();
  void moveNext();
  void moveLast();
  // The current row's place among the rows shown, from 0 (recordCount() at EOF), and a move to
  // any of them (recordCount() for EOF; further is error 3021).
  int absolutePosition() const { return static_cast<int>(pos_); }
  void moveTo(int position);
  // A shown row's value as value() gives it, read without moving to the row (how a grid reads
  // the rows it paints). Error 3021 outside the rows, 3265 for an unknown field.
  const Value& valueAt(int position, int index) const;

  const std::vector<Field>& fields() const { return fields_; }
  int fieldIndex(std::string_view name) const;  // -1 when missing
  bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
  // The stored name of a field; error 3265 when there is none.
  const std::string& fieldName(std::string_view name) const;

  // The current row's value (the pending one while editing) as its field's type shows it: a
  // Yes/No field's whole number is True or False. Error 3265 for an unknown field, 3021 at EOF.
  const Value& value(std::string_view field) const;
  const Value& value(int index) const;
  std::string text(std::string_view field) const { return value(field).toText(); }
  // The same value as the file stores it (a whole number, a real, a text or Null), whatever the
  // column's declared type: how a number field (a quantity, a length) is read, since a list may
  // declare it BOOLEAN and hold 12 in it.
  const Value& stored(std::string_view field) const;
  const Value& stored(int index) const;

  // Sets a field of the current row (or of the row being added), converted to the field's type.
  void setValue(std::string_view field, const Value& v);
  // Sets a number field of the current row to a number as it is, whatever the column's declared
  // type (a BOOLEAN or an untyped column would turn it into -1 or a text): a field that holds
  // a text gets the number's text, one that holds a real gets a real, any other the number as
  // given. A value that is not a finite number is refused (13, 6).
  void setStored(std::string_view field, const Value& number);
  void addNew();
  // Writes the pending row: an added row is inserted and re-read (autonumber, defaults); an
  // edited row is written by its key. Without a connection the row only changes in memory.
  void update();
  void cancelUpdate();
  // Deletes the current row (from the file at once); the next row becomes current.
  void remove();

  // In-memory filter over the rows; terms joined by AND. An empty filter shows every row.
  // The first matching row becomes current. Unknown fields: error 3265.
  void setFilter(const Filter& filter);
  void clearFilter() { setFilter({}); }
  const Filter& filter() const { return filter_; }
  // Stable in-memory order (Null first when ascending). An empty sort restores the rows' order.
  void setSort(const Sort& sort);
  void clearSort() { setSort({}); }
  // Moves to the first row from the current one on that matches; EOF when none does.
  bool find(const Condition& condition);

 private:
  struct Row {
    Value key;  // as the file holds it (Null: no row can be addressed)
    std::vector<Value> values;
    bool deleted = false;
    bool loaded = true;  // false: values not read yet (openTableLazily)
  };
  enum class Mode { None, Edit, Add };

  static Recordset fromStatement(const std::shared_ptr<Connection>& conn, std::string_view sql,
                                 const std::vector<Value>& params, bool withKey);
  int requireField(std::string_view name) const;
  // A stored value as its field's type shows it.
  const Value& shown(int index, const Value& v) const;
  void rebuildView();
  bool matches(const Row& row, const std::vector<std::pair<int, Condition>>& terms) const;
  std::vector<std::pair<int, Condition>> resolve(const Filter& f) const;
  void requireCurrent() const;
  void rereadRow(size_t rowIndex);
  // The rows a one-term filter can match, in order; null when every row must be read.
  const std::vector<size_t>* indexed(const std::vector<std::pair<int, Condition>>& terms);
  // A row's values, read first when they were not yet (openTableLazily).
  std::vector<Value>& valuesOf(size_t rowIndex) const;
  // Reads the values of the rows not read yet from rowIndex on, a page of them.
  void loadPage(size_t rowIndex) const;
  void loadAll() const;

  std::shared_ptr<Connection> conn_;
  std::string table_;  // base table of an updatable recordset
  std::string key_;    // how its rows are addressed: the INTEGER PRIMARY KEY or a free row-id name
  bool updatable_ = false;
  std::vector<Field> fields_;
  std::unordered_map<std::string, int> index_;  // upper-case name -> field
  mutable std::vector<Row> rows_;  // values read on demand when lazy_
  mutable bool lazy_ = false;       // some row's values are not read yet
  std::vector<size_t> view_;  // rows passing the filter, in order
  size_t pos_ = 0;
  Filter filter_;
  Sort sort_;
  Mode mode_ = Mode::None;
  std::vector<Value> buffer_;
  std::vector<bool> dirty_;
  // Rows by the whole number one field holds; dropped whenever rows are written.
  struct WholeNumberIndex {
    int field = -1;
    std::unordered_map<int64_t, std::vector<size_t>> rows;
    std::vector<size_t> others;
    std::vector<size_t> candidates;
  };
  WholeNumberIndex wholeIndex_;
};

}  // namespace tsst::db
