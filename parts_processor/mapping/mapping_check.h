#pragma once
// The stored mapping's check before a conversion, as the menu's and the conversion screen's
// buttons make it: its findings written into the error window.
#include <string>

namespace tsst {
class OperatorNotices;
}

namespace tsst::parts_processor {

class frmPLPErrorLog;

// Empties the error window's report and writes the check of the mapping stored in PLPDef at
// plpDefPath into it (nothing when the mapping is valid); the window is not shown. True when
// the mapping has errors; a database that cannot be read is shown through notices.
bool CheckStoredMappingIntoLog(const std::string& plpDefPath, frmPLPErrorLog& log,
                               OperatorNotices& notices);

}  // namespace tsst::parts_processor
