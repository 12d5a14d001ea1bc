#pragma once
// The column mapping screen "Define Your Comma Delimited Parts File": the operator gives the
// outside lists' extension, delimiter and lines to skip, opens an example list, maps each of its
// columns to a field on the yellow mapping row and edits the fields' display labels. Only "Save "
// stores the mapping; leaving (Save, Cancel, the close box) stores the delimiter, the extension
// and the skip count and shows the menu again. Each opening starts from what is stored.
// A window of its own over the desktop's work area; the rules are mapping_rules.h.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parts_processor/mapping/mapping_rules.h"
#include "platform/ui/screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tsst::db {
class Connection;
}
namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class ProcessorSettings;
class frmPLPErrorLog;

// Shows a parsed example on the mapping grid: titles, the yellow mapping row (left empty), the
// cells, widths fitted.
void ShowParsedFile(ui::Grid& grid, const ParsedPartsFile& parsed);

class frmPLPPartsListMapping : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<std::string()> plpDefPath;  // PLPDef.mdb with its prefix (Windows path text)
    std::function<std::string()> dataFolder;
    std::function<std::string()> prefix;
    std::function<ProcessorSettings&()> settings;
    std::function<frmPLPErrorLog&()> errorLog;
    std::function<void()> showMenu;
    std::function<void()> openDefaultMappings;  // the window of default mappings
  };
  // notices: the refusal check of a chosen file tells through them when it cannot judge it.
  frmPLPPartsListMapping(ui::MdiFrame& frame, Calls calls, OperatorNotices& notices);
  ~frmPLPPartsListMapping() override;

  // Sizes itself to the work area, refills every control from what is stored, and shows.
  void Display() override;
  void cmdOpenFile_Click();
  void cmdCheckMapping_Click();
  void cmdReset_Click();
  void cmdSaveMapping_Click();
  void cmdDone_Click();
  void cmdLoadDefaultMapping_Click();
  // The default-mapping window's load: its extension, then the mapping of that table.
  void setFileExtension(const std::string& extension);
  void LoadADefaultMapping(const std::string& defaultTableName);
  // Reads the example file; false when it was refused (message or column report shown).
  bool ParseTheCommaDelimitedPartsFile(const std::string& fileName);
  // What the grid and the labels hold now (cells 1 to width; index 0 unused).
  std::vector<std::string> mappingRow() const;
  const std::vector<std::string>& userLabels() const { return labels_; }

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  QLineEdit* txtFileExtension;
  QComboBox* cmboDelimiter;
  QComboBox* cmboSkipXLines;
  QPushButton *cmdOpenFile, *cmdLoadDefaultMapping, *cmdSaveMapping, *cmdDone, *cmdCheckMapping,
      *cmdReset, *cmdClearMapping, *cmdLoadMapping;
  ui::Grid* fgMapping;
  QGroupBox* fraUserLabels;
  ui::Grid* fgUserLabels;
  QPlainTextEdit* Text1;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ConnectAndRead();
  void EnabledButtons(bool enable);
  void SizeForm();
  void SizeGridColumns();
  void LoadSavedMapping();
  void LoadUserLabelGrid();
  void setMappingRow(const std::vector<std::string>& row);
  std::string CurrentDelimiterSelected() const;
  void Shutdown();
  void showError(const std::exception& e) const;

  Calls calls_;
  OperatorNotices& notices_;
  std::shared_ptr<db::Connection> conn_;
  std::vector<MappingRow> rows_;
  std::vector<std::string> labels_;
  struct Delimiter {
    long id;
    std::string text;
  };
  std::vector<Delimiter> delimiters_;
  std::string oldLabel_;
};

}  // namespace tsst::parts_processor
