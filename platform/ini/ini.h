#pragma once
// Profile (INI) files with the rules the station's files have always been read and written by:
//  - section and key names match without regard to case; the first match counts;
//  - a value is trimmed, a value in matching quotes loses them, at most 511 characters are read
//    (getWhole reads them all);
//  - a section header's name ends at the line's last "]", so any name written is found again;
//  - lines end at CR LF, LF or a lone CR;
//  - a write replaces the key's line where it stands ("key=value"), adds a missing key at the
//    end of its section and a missing section at the end of the file, removes nothing, keeps
//    every other line and the file's line ends (CR LF for a new file), creates a missing file;
//  - every save replaces the file atomically (temporary file, then rename).
// Values holding CR, LF or NUL are refused: they would add lines of their own.
#include <filesystem>
#include <string>
#include <vector>

namespace tsst {

class IniFile {
 public:
  // Loads the file (a missing or unreadable file is empty).
  explicit IniFile(std::filesystem::path file);

  // The value, or "" for a missing section or key.
  std::string get(const std::string& section, const std::string& key) const;
  // As get, without the 511-character cap: for a value whose cut text would read as another
  // valid value.
  std::string getWhole(const std::string& section, const std::string& key) const;
  bool has(const std::string& section, const std::string& key) const;
  // The value exactly as it stands after the "=" (not trimmed, unquoted or cut), or "".
  std::string exact(const std::string& section, const std::string& key) const;
  // Sets a value in memory; false (and nothing changes) for a value with CR, LF or NUL, an
  // empty section or key, or a key that could not be read back (holding "=", or beginning
  // with ";" or "[").
  bool set(const std::string& section, const std::string& key, const std::string& value);
  // Writes the file in one pass. On failure the old file stays whole and error says why.
  bool save(std::string* error = nullptr) const;
  // Mode bits for the file when saved (default rw-r--r--; the settings file is owner-only).
  void setMode(std::filesystem::perms mode) { mode_ = mode; }

  const std::filesystem::path& path() const { return file_; }
  std::string text() const;  // what save() writes

 private:
  int findSection(const std::string& section) const;  // index of the header line or -1
  int sectionEnd(int header) const;                    // index of the next header or size
  int findKey(int header, const std::string& key) const;

  std::filesystem::path file_;
  std::vector<std::string> lines_;
  std::string eol_ = "\r\n";
  bool endsWithEol_ = true;
  std::filesystem::perms mode_;
};

// The two helpers every part of the station reads and writes INI files through. file is a
// Windows path text ("C:\VadadevoruRunTimeFiles\tsst\Config.ini") or a Linux path.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file);
// Returns whether the write reached the disk.
bool WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);

}  // namespace tsst
