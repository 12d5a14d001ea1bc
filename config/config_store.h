#pragma once
// Config.ini, the station's parameter store in the data folder: the load that fills the settings
// once per start-up run and the save that writes every key back.
#include <functional>
#include <string>

namespace tsst {

class OperatorNotices;
class Services;

// The running program's version as the file stores it: major "." minor "." revision with at
// least two digits ("7.16.08").
std::string ProgramVersionText();

// Loads every key into the services' settings; a missing key takes its default, a value that cannot be read
// is reported in the red message box and takes its default too. The file is written again when
// a default was taken or it holds another program version. A missing file is re-created from
// the defaults when the operator agrees (asked through notices); false when the operator refuses
// (the program must end).
bool LoadConfig(Services& services, OperatorNotices& notices);
bool LoadConfigFile(Services& services, OperatorNotices& notices);

// Writes every key in one pass and replaces the file atomically, readable by its owner only;
// lines that the save does not write stay where they are. A failure is reported in the red
// message box and leaves the old file whole.
void SaveConfig(Services& services);
void SaveConfigFile(Services& services);

}  // namespace tsst
