/*
 * Runs the check of the stored mapping and hands its text to the error window, which is cleared
 * first so that no earlier findings remain.
 */
#include "parts_processor/mapping/mapping_check.h"

#include <QString>

#include "parts_processor/core/frm_plp_error_log.h"
#include "parts_processor/mapping/mapping_rules.h"

namespace tsst::parts_processor {

bool CheckStoredMappingIntoLog(const std::string& plpDefPath, frmPLPErrorLog& log,
                               OperatorNotices& notices) {
  log.ClearLog();
  std::string report;
  const bool errors = StoredMappingHasErrors(plpDefPath, report, notices);
  log.AddInfo(QString::fromStdString(report), true);
  return errors;
}

}  // namespace tsst::parts_processor
