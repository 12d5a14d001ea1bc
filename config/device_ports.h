#pragma once
// Which serial port belongs to which device: one registry, from the settings, that every
// link's port search asks, so that no search ever writes to a port another device owns (the
// enquiry of one device could start something on another).
#include <map>
#include <set>

#include "config/api/subsystem_api.h"

namespace tsst {

class PrintingApi;
class Settings;

enum class Device { Drive, Plc, Remote, InkJet, DefectBoard, BinLights1, BinLights2 };

class DevicePorts {
 public:
  DevicePorts(const Settings& settings, Slot<PrintingApi>& printing);

  // The port each configured device owns (a device without a port, or one not installed, is
  // left out): the drive's saved port, the PLC's with I/O option 1, the remote station's with
  // I/O option 4, the ink-jet printer's while it is the selected printer, the defect board's
  // and each bin-light array's that is switched on.
  std::map<Device, int> Owners() const;
  // The ports the devices other than `device` own.
  std::set<int> PortsOfOtherDevices(Device device) const;

 private:
  const Settings& settings_;
  Slot<PrintingApi>& printing_;
};

}  // namespace tsst
