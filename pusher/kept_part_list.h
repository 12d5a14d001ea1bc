#pragma once
// What the board optimisation reads for every cut-list board, kept from one board of a run to
// the next: the layout that names the list's quantity and length columns, and the rows of the
// grouping that still have parts to cut. Each answers exactly what a fresh read would give now,
// and reads again only when what it was read from changed: another file, grouping, stack or
// order, a write to the list (the run's own part counts follow the row they wrote), another
// program's change to the file, the layout file or the secondary-operation column changed.
// SQLite tells what changed: the count of rows this connection changed, the version of the
// data other connections committed, the version of the schema.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cutlist/layout.h"
#include "platform/db/database.h"

namespace tsst {

class KeptLayout {
 public:
  // The layout in that file with its columns read for that secondary-operation column: the one
  // kept while neither changed, else read afresh. A failed read passes its error on and keeps
  // nothing.
  std::shared_ptr<const cutlist::Layout> Read(const std::string& layoutDbPath,
                                              const std::string& secondaryOperationDBName);
  // How many times the file was read.
  long reads() const { return reads_; }

 private:
  // The file as it stands: which file the path leads to, and the version of its data as the
  // watching connection sees it (another connection's commit changes it).
  struct FileStamp {
    uint64_t device = 0, inode = 0;
    int64_t dataVersion = 0;
    bool operator==(const FileStamp&) const = default;
  };
  // Watches the file the path leads to now. The path is mapped once, as it is read: the file
  // found there is the one watched.
  bool watch(const std::string& path);
  bool identify(FileStamp& out) const;
  bool unchanged() const;

  std::shared_ptr<const cutlist::Layout> layout_;
  std::string path_;
  std::string secondaryOperation_;
  std::filesystem::path file_;
  FileStamp stamp_;
  // Opened on the file read, kept only to learn of later changes to it.
  std::shared_ptr<db::Connection> watch_;
  long reads_ = 0;
};

// One part a board may be filled from: its id (the list's AutoIDNum, or its place in a bar's
// part list), its length, its quantity left (the whole part of the stored number) and the
// pieces it offers: its quantity, or as many whole stacks as it holds.
struct WantedPart {
  long id = 0;
  double length = 0;
  long quantity = 0;
  long pieces = 0;
  bool operator==(const WantedPart&) const = default;
};
using WantedParts = std::vector<WantedPart>;

class KeptPartList {
 public:
  // What the rows are: the grouping's condition and its values, the layout's quantity and
  // length columns, ordered by SEQ_NUM or by length, and at least a stack of pieces left.
  struct Query {
    std::string selection;
    std::vector<db::Value> params;
    std::string quantityColumn;
    std::string lengthColumn;
    bool bySeqNum = false;
    long stack = 1;
    bool operator==(const Query&) const = default;
  };

  // The rows the query finds in the list now, in its order: the kept ones when neither the
  // query nor the list changed since they were read. Errors pass on, and nothing is kept. The
  // rows handed out stay as they are: a later write changes a copy.
  std::shared_ptr<const WantedParts> Rows(const std::shared_ptr<db::Connection>& list,
                                          const Query& query);
  // Runs write (the list's quantity of one part written through that connection) and keeps
  // the rows as a fresh read would give them after it: that part's row is read again, or,
  // when anything else changed the list since the rows were read, they are read afresh at the
  // next board.
  void WriteQuantity(db::Connection& list, long autoIdNum, const std::function<void()>& write);
  void Forget();
  // How many times the rows were read from the list.
  long reads() const { return reads_; }

 private:
  struct ListStamp {
    int64_t changes = 0, dataVersion = 0, schemaVersion = 0;
    bool operator==(const ListStamp&) const = default;
  };
  static ListStamp stamp(db::Connection& list);
  bool keptFor(const db::Connection& list) const;
  // The query's text and values, for all its rows or the one row of a part.
  std::string sql(db::Connection& list, bool onePart) const;
  std::vector<db::Value> values(const std::optional<long>& onePart) const;
  bool rereadRow(db::Connection& list, long autoIdNum);
  // The part's quantity as stored, and the pieces it offers in stacks of the query's.
  void setQuantity(WantedPart& part, const db::Value& stored) const;

  std::weak_ptr<db::Connection> list_;
  Query query_;
  bool kept_ = false;
  ListStamp stamp_;
  std::shared_ptr<WantedParts> rows_;
  long reads_ = 0;
};

}  // namespace tsst
