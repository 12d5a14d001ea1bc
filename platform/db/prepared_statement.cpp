/*
 * Compiles one SQL text into an SQLite statement and runs it repeatedly over a shared connection,
 * turning engine failures into vb::Error. Values are bound by position from 1, next() advances the
 * cursor, and the column readers look at the row it last reached. run() and step() drain the
 * statement and reset it, so it can be bound again.
 */
#include "platform/db/prepared_statement.h"

#include <sqlite3.h>

#include "platform/db/sqlite_values.h"

namespace tsst::db {

namespace {

vb::Error dbError(int number, const std::string& description) {
  return vb::Error(number, description, kErrSource);
}

// Lets a closing semicolon and whitespace through: "; \n" is blank, while "; SELECT 1" stops at
// the S. A null tail counts as blank.
bool blankTail(const char* tail) {
  for (; tail && *tail; ++tail) {
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') return false;
  }
  return true;
}

}  // namespace

PreparedStatement::PreparedStatement(std::shared_ptr<Connection> conn, std::string_view sql)
    : conn_(std::move(conn)) {
  if (!conn_ || !conn_->isOpen())
    throw dbError(kErrClosed, "Operation is not allowed when the object is closed.");
  sqlite3* db = conn_->handle();
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
    throw dbError(kErrEngine, sqlite3_errmsg(db));
  // The view need not end in a zero byte, so the remainder is measured from the view's end and
  // copied into a terminated string.
  const std::string rest = tail ? std::string(tail, sql.data() + sql.size() - tail) : std::string();
  // Empty or comment-only SQL prepares successfully but leaves stmt_ null, hence the second test.
  // The statement is finalized here because a throwing constructor never reaches the destructor.
  if (!blankTail(rest.c_str()) || !stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw dbError(kErrArguments, "Only one statement can be run at a time.");
  }
}

// Finalizing happens before conn_ is released, as members are destroyed after the body. A null
// statement is harmless.
PreparedStatement::~PreparedStatement() { sqlite3_finalize(stmt_); }

void PreparedStatement::bind(const std::vector<Value>& params) {
  // SQLite rejects bindings on a statement that is mid-run, so the reset comes first.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_))
    throw dbError(kErrArguments, "The number of values does not match the statement.");
  for (size_t i = 0; i < params.size(); ++i) bindValue(static_cast<int>(i) + 1, params[i]);
}

void PreparedStatement::bindValue(int n, const Value& v) {
  if (detail::bindValue(stmt_, n, v) != SQLITE_OK) throw dbError(kErrEngine, sqlite3_errmsg(conn_->handle()));
}

void PreparedStatement::bindText(int n, std::string_view text) {
  // An empty view may point nowhere; the engine would take that for Null.
  const char* bytes = text.empty() ? "" : text.data();
  if (sqlite3_bind_text(stmt_, n, bytes, static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    throw dbError(kErrEngine, sqlite3_errmsg(conn_->handle()));
}

bool PreparedStatement::next() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The message is copied before the reset, since a later call on the connection may overwrite it.
  const std::string message = sqlite3_errmsg(conn_->handle());
  sqlite3_reset(stmt_);
  throw dbError(kErrEngine, message);
}

int PreparedStatement::run(const std::vector<Value>& params) {
  bind(params);
  while (next()) {
  }
  sqlite3_reset(stmt_);
  // The count belongs to the connection, so it is read before any other write can replace it.
  return sqlite3_changes(conn_->handle());
}

int PreparedStatement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string PreparedStatement::columnName(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return name ? name : "";
}

Value PreparedStatement::column(int index) const { return detail::readColumn(stmt_, index); }

Value::Kind PreparedStatement::columnKind(int index) const {
  // Blobs fall under Text too. Valid only while next() has a row current.
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL: return Value::Kind::Null;
    case SQLITE_INTEGER: return Value::Kind::Long;
    case SQLITE_FLOAT: return Value::Kind::Double;
    default: return Value::Kind::Text;
  }
}

void PreparedStatement::bindColumnOf(int param, const PreparedStatement& source, int column) {
  // Passes the engine's own value across, keeping its stored type. The source must be on a row;
  // its columns count from 0, parameters from 1.
  if (sqlite3_bind_value(stmt_, param, sqlite3_column_value(source.stmt_, column)) != SQLITE_OK)
    throw dbError(kErrEngine, sqlite3_errmsg(conn_->handle()));
}

int PreparedStatement::step() {
  while (next()) {
  }
  // A reset keeps the bindings, so a value shared by many rows needs binding only once.
  sqlite3_reset(stmt_);
  return sqlite3_changes(conn_->handle());
}

}  // namespace tsst::db
