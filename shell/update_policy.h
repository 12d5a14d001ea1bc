#pragma once
// Whether the machine installs updates by itself, which may restart it while the saw works: the
// home screen warns while it does.
//
// On Debian that is the unattended upgrades, decided as apt's daily job decides it: the package
// "unattended-upgrades" is installed, APT::Periodic::Enable is not "0" (unset means on) and
// APT::Periodic::Unattended-Upgrade is set and not "0" ("1", "always", "7d" all run it). The
// files are read directly, as apt reads them: the parts in etc/apt/apt.conf.d in the order of
// their names (only names of letters, digits, "_", "-" and ".", without an extension or with
// ".conf"), then etc/apt/apt.conf, a later value replacing an earlier one; the package's state
// from var/lib/dpkg/status.
#include <filesystem>
#include <string>

namespace tsst {

// "0" when the machine under root ("/" for this one; tests hand a folder of their own) installs
// updates by itself, else "1" (updates are switched off).
std::string AutoUpdatesDisabled(const std::filesystem::path& root = "/");

}  // namespace tsst
