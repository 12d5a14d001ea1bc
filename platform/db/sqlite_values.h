#pragma once
// How the database layer moves its values in and out of the engine's statements; shared by the
// layer's own statement and the prepared statement, not by callers.
#include <sqlite3.h>

#include "platform/db/database.h"

namespace tsst::db::detail {

// A value by its storage class, whatever the column's declared type: a list may declare its
// QUANTITY BOOLEAN and hold 12 in it. The Yes/No view of a Bool field is made on reading
// (Recordset::value), so the stored number is never lost. An infinity is refused.
Value readColumn(sqlite3_stmt* s, int i);

// Binds v to parameter n (1-based); the engine's result code.
int bindValue(sqlite3_stmt* s, int n, const Value& v);

}  // namespace tsst::db::detail
