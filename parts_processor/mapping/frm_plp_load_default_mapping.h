#pragma once
// The window "Load Default Mapping": the ready-made mappings of the processor database by file
// extension; the one chosen goes onto the mapping screen (its extension, mapping row and display
// labels), and nothing is stored until the operator saves there. Centred on the work area.
#include <functional>
#include <string>

#include "platform/ui/screen.h"

class QLabel;
class QPushButton;

namespace tsst::ui {
class Grid;
}

namespace tsst::parts_processor {

class frmPLPLoadDefaultMapping : public ui::Screen {
  Q_OBJECT
 public:
  struct Calls {
    std::function<std::string()> plpDefPath;
    // The mapping screen's extension box and its LoadADefaultMapping.
    std::function<void(const std::string& extension)> setExtension;
    std::function<void(const std::string& tableName)> loadDefaultMapping;
  };
  frmPLPLoadDefaultMapping(ui::MdiFrame& frame, Calls calls);

  void Display() override;
  void GetDefaultMappings();
  // The first selected data row; 0 when none is.
  int GetSelectedRowNum() const;
  void cmdLoadMapping_Click();
  void cmdCancel_Click() { Shutdown(); }

  QLabel* Label1;
  QLabel* Label2;
  ui::Grid* fgDefaultMappings;
  QPushButton* cmdLoadMapping;
  QPushButton* cmdCancel;

 private:
  void Shutdown() { Hide(); }
  Calls calls_;
};

}  // namespace tsst::parts_processor
