#pragma once
// A statement of the database layer prepared once and run many times (bulk copies between
// parts-list databases).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"

struct sqlite3_stmt;

namespace tsst::db {

// One statement prepared once and run many times: bulk writes bind and run it row after row,
// and reads step through its rows one at a time without holding them all. Values are bound,
// never spliced; the text must hold one statement.
class PreparedStatement {
 public:
  PreparedStatement(std::shared_ptr<Connection> conn, std::string_view sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // Binds the values, runs the statement to its end and readies it for the next run; the rows
  // it changed.
  int run(const std::vector<Value>& params = {});
  // Reading: bind once (this starts over), then next() while it gives a row.
  void bind(const std::vector<Value>& params);
  bool next();
  int columnCount() const;
  std::string columnName(int index) const;
  // The current row's value as the file stores it (a whole number, a real, a text or Null).
  Value column(int index) const;
  // The current row's value's kind, without reading it.
  Value::Kind columnKind(int index) const;

  // Row-by-row writes without a vector of values: each parameter (from 1) bound to a value or
  // straight to a column of another statement's current row, then step() runs the statement and
  // readies it for the next row (the bindings stay until replaced).
  void bindValue(int param, const Value& v);
  // A text bound as it stands (copied by the engine), without a Value built for it.
  void bindText(int param, std::string_view text);
  void bindColumnOf(int param, const PreparedStatement& source, int column);
  int step();

 private:
  std::shared_ptr<Connection> conn_;
  ::sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace tsst::db
