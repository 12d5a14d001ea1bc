#pragma once
// The per-user settings store that stands in for the registry: text values by application,
// section and key, kept in TSST_HOME/registry.ini (one INI section per "application\section").
#include <string>

namespace tsst {

std::string GetSetting(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& defaultValue = "");
bool SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value);

}  // namespace tsst
