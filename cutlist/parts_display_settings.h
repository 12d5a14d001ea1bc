#pragma once
// How parts lists are shown on the run screens: which layout rows appear in the grids, in which
// column and under which heading (tblLayout rows with GridCol above 1), and the list settings
// kept in Config.ini: the bar-length column, the two order-by columns and their directions, the
// profile-picture column and the pictures' extension.
//
// A row's column number is its GridCol minus 1; the rows are read in GridCol order, so row k
// (from 1) shows column k. Column names offered for the settings are the layout rows' own
// DBNames (or "NONE" where none may be chosen), so only names of the layout are ever stored.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace tsst {
class Settings;
}

namespace tsst::cutlist {

struct DisplayRow {
  long idNum = 0;
  std::string dbName;
  int column = 0;  // GridCol - 1
  bool show = false;
  std::string label;
  bool operator==(const DisplayRow&) const = default;
};

inline constexpr const char* kConfigurationCaption = "Configuration Message";
inline constexpr const char* kMustBeShown = "QUANTITY AND LENGTH MUST BE SHOWN IN GRID.";
inline constexpr const char* kNeedsLabel = "EACH ROW MUST HAVE A GRID LABEL.";
inline constexpr const char* kLabelsUnique = "GRID LABELS MUST BE UNIQUE.";
inline constexpr const char* kConfigurationSaved = "CONFIGURATION CHANGES HAVE BEEN SAVED.";
inline constexpr const char* kConfigurationNotSaved = "THE GRID CHANGES WERE NOT SAVED.";

// A grid label as stored: blanks trimmed at both ends, in capitals.
std::string NormaliseLabel(const std::string& label);
// The quantity and length rows are always shown (the run cannot work without them).
bool MustBeShown(const std::string& dbName);

// Renumbers the grid's column numbers after the row at position oldNumber was given newNumber
// (numbers[p - 1] is the number of the row at position p): the rows in between move one place
// to make room, so the numbers stay 1 to n without gaps or repeats. The caller then orders the
// rows by number.
void RenumberColumns(std::vector<int>& numbers, int oldNumber, int newNumber);

enum class GridCheck { Ok, MissingLabel, DuplicateLabel };
// Normalises every row's label, then checks that each has one and that no two are the same.
GridCheck CheckGrid(std::vector<DisplayRow>& rows);
const char* GridCheckMessage(GridCheck c);

// The five lists' choices, as indexes into the lists offered.
struct ListChoice {
  int barLength = 0;
  int orderBy = 0;
  bool orderDesc = false;
  int orderBy2 = 0;
  bool order2Desc = false;
  int profile = 0;
  int extension = 0;
};

class PartsDisplaySettings {
 public:
  // Opens the layout database and reads the rows shown in the grids (GridCol above 1) in
  // GridCol order. Errors of the database pass on.
  void Open(const std::string& layoutDbPath);
  void Close();
  bool isOpen() const { return conn_ != nullptr; }

  const std::vector<DisplayRow>& rows() const { return rows_; }

  // The lists offered: the bar-length, second-order and profile lists begin with "NONE", the
  // first-order list has none; then every row's DBName, trimmed, in grid order.
  std::vector<std::string> BarLengthChoices() const { return names(true); }
  std::vector<std::string> OrderByChoices() const { return names(false); }
  std::vector<std::string> OrderBy2Choices() const { return names(true); }
  std::vector<std::string> ProfileChoices() const { return names(true); }
  static std::vector<std::string> ExtensionChoices(const Settings& settings);

  // The entries that show the stored settings (compared without regard to case; the first
  // entry when none matches).
  ListChoice CurrentChoice(const Settings& settings) const;
  // Stores the choices into the settings (not yet into Config.ini). The second order is "NONE"
  // when it names the same column as the first. An index outside its list keeps that setting.
  void StoreListSettings(Settings& settings, const ListChoice& choice) const;

  // Writes the grid rows (checked by CheckGrid) into tblLayout: GridCol, ShowInGrid and
  // GridLabel of each layout row found by its IDNum, only where something changed; the quantity
  // and length rows are always written shown. One transaction: when any part fails the layout
  // keeps what it held and the error passes on. Returns the number of rows written.
  int Write(const std::vector<DisplayRow>& rows);

 private:
  std::vector<std::string> names(bool withNone) const;
  std::shared_ptr<db::Connection> conn_;
  std::vector<DisplayRow> rows_;
};

}  // namespace tsst::cutlist
