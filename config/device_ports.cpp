#include "config/device_ports.h"

#include <limits>

#include "config/settings.h"
#include "labels/api/printing_api.h"
#include "platform/vb/vb.h"

namespace tsst {

DevicePorts::DevicePorts(const Settings& settings, Slot<PrintingApi>& printing)
    : settings_(settings), printing_(printing) {}

std::map<Device, int> DevicePorts::Owners() const {
  const Settings& s = settings_;
  std::map<Device, int> owners;
  auto add = [&](Device d, double port) {
    // A number no port can have (beyond int) names no port.
    if (port > 0 && port <= std::numeric_limits<int>::max()) owners[d] = static_cast<int>(port);
  };
  add(Device::Drive, s.MDrivePort(0));
  if (s.IOOption() == 1) add(Device::Plc, vb::Val(s.PLCPort()));
  if (s.IOOption() == 4) add(Device::Remote, s.RemoteSerialPort());
  // The ink-jet printer holds its port only while the printer settings select it.
  if (printing_->InkJetPrinterSelected()) add(Device::InkJet, printing_->InkJetPort());
  add(Device::DefectBoard, vb::Val(s.DefectPort()));
  if (s.TalArray1()) add(Device::BinLights1, s.TalArray1Port());
  if (s.TalArray2()) add(Device::BinLights2, s.TalArray2Port());
  return owners;
}

std::set<int> DevicePorts::PortsOfOtherDevices(Device device) const {
  std::set<int> ports;
  for (const auto& [owner, port] : Owners())
    if (owner != device) ports.insert(port);
  return ports;
}

}  // namespace tsst
