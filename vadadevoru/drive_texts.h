#pragma once
// Texts of the drive link that a station's installer may need to change, each in one place.
namespace tsst {

// The notice the drive maker's factory firmware prints in its banner (45 characters, the years
// 2001 to 2007). A banner without it belongs to a drive this station cannot program. The drive
// simulator prints the same notice.
inline constexpr char kDriveMakerNotice[] = "Copyright 2001-2007 Example Drive Makers Inc.";

// The telephone number of technical support, shown after "Call Tech support at " and on the
// drive-error screen.
inline constexpr char kSupportTelephone[] = "[support telephone not set]";

}  // namespace tsst
