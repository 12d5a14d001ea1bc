#pragma once
// Where the station keeps what it reads and writes.
//
// Everything lives under one folder, TSST_HOME (default ~/.local/share/tsst):
//   C/            stands for drive C:; Windows paths such as "C:\Cutlists" are mapped there
//   ports/COMn    serial port n (a symlink to a tty or pseudo-terminal)
//   registry.ini  the per-user settings store
// Stored settings keep their Windows text; only mapPath() turns such a text into a Linux path.
#include <filesystem>
#include <optional>
#include <string>

namespace tsst::fs {

namespace stdfs = std::filesystem;

// The station's root folder (TSST_HOME, else ~/.local/share/tsst). Read each call, so tests
// can point it at a fresh temporary folder.
stdfs::path homeFolder();
// Overrides TSST_HOME for this process (tests); an empty path returns to the environment.
void setHomeFolder(const stdfs::path& home);

// The folder that holds the running program (no closing separator).
stdfs::path programFolder();
// Overrides the program folder (tests, and tools that run beside the program).
void setProgramFolder(const stdfs::path& folder);

// Maps a path text to a Linux path.
//   "C:\A\B" or "c:/A/B"  -> <home>/C/A/B
//   "\A\B"                -> <home>/C/A/B (the root of the current drive, C:)
//   "/abs/linux/path"     -> unchanged (what the file dialogs answer, the program folder)
// Refused (nullopt): another drive letter, a relative path, ".." segments that would leave C:,
// UNC paths, NUL characters, and whatever lies outside TSST_HOME once its links are resolved
// (a link under C: pointing elsewhere, an absolute host path), save the files delivered beside
// the program (directly in the program folder). A name found without regard to case
// (resolveNoCase) is held to the same rule. Serial ports are not paths of this kind
// (serialPortPath).
std::optional<stdfs::path> mapPath(const std::string& windowsOrLinuxPath);
// As mapPath, but a refused path maps to a place that can never exist, so a caller that only
// tests or opens files fails as it would for a missing file.
stdfs::path mapPathOrInvalid(const std::string& windowsOrLinuxPath);
// As mapPath, for a path the station writes, copies to, deletes or makes: only inside
// TSST_HOME. The files delivered beside the program are read, never written, so a path at or
// below the program folder (links followed, should the folder lie inside TSST_HOME) is refused
// as any other place outside TSST_HOME is. Every writer maps through this.
std::optional<stdfs::path> mapPathForWriting(const std::string& windowsOrLinuxPath);
// As mapPathForWriting, but a refused path maps to the place that can never exist.
stdfs::path mapPathForWritingOrInvalid(const std::string& windowsOrLinuxPath);

// Where the system ends up when it opens or creates a Linux path: every link followed as the
// kernel follows it, a dangling one included (creating a file through it creates its target),
// what does not exist taken as written. Nothing for a loop of links or a link that cannot be
// read. Every place rule above judges a path by this.
std::optional<stdfs::path> followLinks(const stdfs::path& path);

// The device path of serial port n: <home>/ports/COMn when it exists, else /dev/ttyS(n-1).
stdfs::path serialPortPath(int portNumber);

// Looks up a name inside a folder without regard to case, as Windows does. Returns the
// existing entry (exact match preferred) or the plain join when nothing matches.
stdfs::path findNoCase(const stdfs::path& folder, const std::string& name);
// Resolves every component of a mapped path without regard to case, as far as it exists.
stdfs::path resolveNoCase(const stdfs::path& path);

// File-system helpers shaped like the ones the screens use. Paths are Windows or Linux texts.
bool fileExists(const std::string& path);    // an ordinary file
bool folderExists(const std::string& path);  // a folder
// The writers map through mapPathForWriting: a folder, a copy's target or a file deleted
// beside the program (or elsewhere outside TSST_HOME) is refused (false).
bool makeFolder(const std::string& path);    // one level, like MkDir; false on failure
bool copyFile(const std::string& from, const std::string& to);  // replaces the target, atomically
bool deleteFile(const std::string& path);

// The longest file name, in bytes, that the file system of this folder can hold (255 on the
// usual ones; a folder that cannot be asked answers that), less `added`: the longest a name can
// be when a file named after it with that many bytes added (a temporary file, a database's
// journal) must fit beside it too (0 when none can).
size_t longestFileName(const stdfs::path& folder, size_t added = 0);

// Writes a whole file atomically: a temporary file beside it, then a rename. Keeps the mode
// given (default: owner read/write, group and others read). The temporary file is named
// "<name>.tmpNNN" when that fits the folder's longest name; for a longer target, the name's
// start and a digest of the whole name stand for it ("<start>~<digest>.tmpNNN"), so that every
// name the file system can hold can be written. A successful write also removes the temporary
// files that earlier writes of the same file left when killed.
bool writeFileAtomic(const stdfs::path& target, const std::string& bytes,
                     stdfs::perms mode = stdfs::perms::owner_read | stdfs::perms::owner_write |
                                         stdfs::perms::group_read | stdfs::perms::others_read,
                     std::string* error = nullptr);
// Adds bytes at the end of a file, creating it when missing (the event log).
bool appendFile(const stdfs::path& file, const std::string& bytes);
std::optional<std::string> readFile(const stdfs::path& file);

// Tests: an operation on one file fails as the system refuses it (errno EACCES, "Permission
// denied"), every time until cleared. Tests run as the superuser, whom file modes never stop.
//   Read    readFile
//   Open    opening to write or creating: the temporary file of writeFileAtomic (and copyFile)
//           named by its target, appendFile, the folder of makeFolder
//   Write   writing the bytes of writeFileAtomic (and copyFile) and appendFile
//   Rename  the rename of writeFileAtomic (and copyFile) onto its target
//   Remove  deleteFile
// The file is matched exactly once both sides are resolved (symbolic links, "." and "..").
enum class Op { Read, Open, Write, Rename, Remove };
void failForTests(Op op, const stdfs::path& file);
void clearFaultsForTests();
// Every read of this file fails (empty: none); it replaces any earlier unreadable file.
void setUnreadableForTests(const stdfs::path& file);
// True when a test made reads of this file fail (for readers that do not go through readFile,
// such as the database layer's open).
bool readRefusedForTests(const stdfs::path& file);

// A path in the station's own form, as stored settings keep it and as the operator is shown
// it: a Linux path under drive C: goes back to its Windows text ("<home>/C/Cutlists/p11.tdb" ->
// "C:\\Cutlists\\p11.tdb"); any other text (a Windows text, a path outside drive C:) is
// returned as it is. The reverse of mapPath for what mapPath maps under drive C:.
std::string stationPath(const std::string& path);
// The folder of a chosen file with its closing separator, in the station's form
// ("C:\\Cutlists\\").
std::string folderText(const std::string& path);
// A long text (a name, a path) as a message shows it without a line the window cuts off: its
// first and last `eachSide` bytes, "..." between them, each cut between two characters (UTF-8);
// a text no longer than that is shown whole. A long name is one word, never wrapped.
std::string shortenedForShowing(const std::string& text, size_t eachSide);

}  // namespace tsst::fs
