#pragma once
// Texts of the drive's own protocol that the link and the drive simulator both speak.
namespace tsst {

// The notice the drive maker's factory firmware prints in its banner (45 characters, the years
// 2001 to 2007). A banner without it belongs to a drive this station cannot program.
inline constexpr char kDriveMakerNotice[] = "Copyright 2001-2007 Example Drive Makers Inc.";

// The line that erases the MDrive's drive program (command 59): the drive keeps its factory
// firmware and prints its factory banner at the next Ctrl-C, until a program is installed.
inline constexpr char kEraseDriveProgramLine[] = "CP";

}  // namespace tsst
