#include "platform/db/prepared_statement.h"

#include <sqlite3.h>

#include <cmath>

namespace tsst::db {

namespace {

vb::Error dbError(int number, const std::string& description) {
  return vb::Error(number, description, kErrSource);
}

bool blankTail(const char* tail) {
  for (; tail && *tail; ++tail) {
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') return false;
  }
  return true;
}

// A value by its storage class, whatever the column's declared type.
Value readColumn(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: {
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

}  // namespace

PreparedStatement::PreparedStatement(std::shared_ptr<Connection> conn, std::string_view sql)
    : conn_(std::move(conn)) {
  if (!conn_ || !conn_->isOpen())
    throw dbError(kErrClosed, "Operation is not allowed when the object is closed.");
  sqlite3* db = conn_->handle();
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK)
    throw dbError(kErrEngine, sqlite3_errmsg(db));
  const std::string rest = tail ? std::string(tail, sql.data() + sql.size() - tail) : std::string();
  if (!blankTail(rest.c_str()) || !stmt_) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw dbError(kErrArguments, "Only one statement can be run at a time.");
  }
}

PreparedStatement::~PreparedStatement() { sqlite3_finalize(stmt_); }

void PreparedStatement::bind(const std::vector<Value>& params) {
  sqlite3* db = conn_->handle();
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_))
    throw dbError(kErrArguments, "The number of values does not match the statement.");
  for (size_t i = 0; i < params.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const Value& v = params[i];
    int rc = SQLITE_OK;
    switch (v.kind()) {
      case Value::Kind::Null: rc = sqlite3_bind_null(stmt_, n); break;
      case Value::Kind::Long: rc = sqlite3_bind_int64(stmt_, n, v.longValue()); break;
      case Value::Kind::Double: rc = sqlite3_bind_double(stmt_, n, v.doubleValue()); break;
      case Value::Kind::Text:
        rc = sqlite3_bind_text(stmt_, n, v.textValue().data(),
                               static_cast<int>(v.textValue().size()), SQLITE_TRANSIENT);
        break;
      case Value::Kind::Bool: rc = sqlite3_bind_int(stmt_, n, v.boolValue() ? -1 : 0); break;
    }
    if (rc != SQLITE_OK) throw dbError(kErrEngine, sqlite3_errmsg(db));
  }
}

bool PreparedStatement::next() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const std::string message = sqlite3_errmsg(conn_->handle());
  sqlite3_reset(stmt_);
  throw dbError(kErrEngine, message);
}

int PreparedStatement::run(const std::vector<Value>& params) {
  bind(params);
  while (next()) {
  }
  sqlite3_reset(stmt_);
  return sqlite3_changes(conn_->handle());
}

int PreparedStatement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string PreparedStatement::columnName(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return name ? name : "";
}

Value PreparedStatement::column(int index) const { return readColumn(stmt_, index); }

}  // namespace tsst::db
