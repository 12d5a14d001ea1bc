#pragma once
// The drive's numbered command set is sent by DriveLink::SendCommand (vadadevoru/drive_link.h).
// Fire and forget: it never waits for the motion; what follows arrives as drive reports.
namespace tsst {

// Miter-saw hooks of commands 2 and 41; the option is never switched on in this edition.
void MoveMiterForward();
void MoveMiterBackward();

}  // namespace tsst
