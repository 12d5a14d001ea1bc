#pragma once
// The part names and materials the processor knows: every row of tblPartsCriteria of PLPDef.mdb
// is a known part name, every row of tblMaterials a known material. Each screen that offers or
// registers names holds one KnownNames of its own (its connection and its two lists); nothing is
// shared between screens.
//
// Every step traps its own errors: it shows "Error: n, desc, src" through the notices and ends,
// and the caller goes on with its next step. A missing PLPDef.mdb is thus reported by the
// connect step and again by each later step of the same screen.
//
// Registration finds a name through a typed condition (compared as a value, in any letter case,
// over the column's index), so a name holding an apostrophe registers like any other.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsst {
class OperatorNotices;
}

namespace tsst::db {
class Connection;
}

namespace tsst::parts_processor {

class KnownNames {
 public:
  // plpDefPath gives the database's path (a Windows path text) as it stands at each connect;
  // notices shows each step's error.
  KnownNames(std::function<std::string()> plpDefPath, OperatorNotices& notices);
  ~KnownNames();
  KnownNames(const KnownNames&) = delete;
  KnownNames& operator=(const KnownNames&) = delete;

  // Releases the two lists and the connection, then connects to PLPDef.mdb.
  void Connect();
  // Reads the names of tblPartsCriteria / tblMaterials in name order, letter case ignored; a
  // row holding no name is passed over. Releases a list read before.
  void OpenPartsCriteria();
  void OpenMaterials();
  // Releases the lists and the connection (a screen that only fills its combos lets go of
  // them before it shows).
  void Release();

  bool isConnected() const;
  // The screen's connection to PLPDef.mdb (null while not connected), for the other readings
  // the screen makes while it is open (the field mapping).
  const std::shared_ptr<db::Connection>& SettingsConnection() const { return conn_; }
  // The names read, nullopt while that list is not open.
  const std::optional<std::vector<std::string>>& PartNames() const { return parts_; }
  const std::optional<std::vector<std::string>>& MaterialNames() const { return materials_; }

  // Registers a name that the database does not know yet in any letter case: a new row with
  // only that name set (the others take the table's defaults); no question is asked and nothing
  // is trimmed or changed. A known name adds nothing.
  void CheckForNewPart(const std::string& name);
  void CheckForNewMaterial(const std::string& name);
  // Reads the part names again (after another screen registered some).
  void UpdatePartsCriteriaAfterNewParts() { OpenPartsCriteria(); }

 private:
  void openList(const char* table, const char* column,
                std::optional<std::vector<std::string>>& list);
  void registerName(const char* table, const char* column, const std::string& name);
  std::shared_ptr<db::Connection> requireConnection() const;

  std::function<std::string()> path_;
  OperatorNotices& notices_;
  std::shared_ptr<db::Connection> conn_;
  std::optional<std::vector<std::string>> parts_, materials_;
};

// A sorted combo's list, as the entry panels keep it: entries in alphabetical order, letter
// case ignored.
// The entry whose text, upper-cased and trimmed, equals text upper-cased and trimmed (the first
// such from entry 0 on); -1 when none does.
int MatchingEntry(const std::vector<std::string>& entries, std::string_view text);
// Where name takes its sorted place: after every entry that sorts before or equal to it.
size_t SortedPlace(const std::vector<std::string>& entries, std::string_view name);

}  // namespace tsst::parts_processor
