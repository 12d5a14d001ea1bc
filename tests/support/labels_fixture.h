/*
 * SetUp builds two databases under the test's home: the print settings, copied from the defaults
 * and given four rows, and a parts list of three rows. The label printer reads the settings from
 * the first and reaches the run, the pusher and the ink-jet printer through slots wired to the
 * fakes. A test then sets slots, separators or settings, calls the printer, and reads the outcome
 * from the recording paper, the noted ink-jet calls and the red texts.
 */
#pragma once
// Label printing over a real print-settings database and a small real parts list in a fresh
// TSST_HOME, on the virtual clock, printing to the recording printer.
#include <gtest/gtest.h>

#include <QTextEdit>
#include <string>
#include <vector>

#include "config/services.h"
#include "cutlist_run/api/cutlist_run_api.h"
#include "labels/label_printer.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/host.h"
#include "platform/printing/recording_printer.h"
#include "platform/vb/vb.h"
#include "pusher/api/auto_pusher_api.h"
#include "tests/support/stand_alone_runs.h"
#include "tests/support/temp_home.h"

namespace tsst::test {

class FakeRun : public CutListRunStandIn {
 public:
  // Matches the list SetUp creates, Job42.mdb, without its folder and extension.
  std::string openFile = "Job42";
  long stacked = 1;
  std::string OpenFileName() override { return openFile; }
  long StackedExtrusions() override { return stacked; }
};

class FakeAutoPusher : public AutoPusherStandIn {
 public:
  int16_t stacked = 1;
  int16_t GetStackedQty() const override { return stacked; }
};

// Notes the ink-jet requests instead of sending them, unless a test wants them sent.
class NotingLabelPrinter : public LabelPrinter {
 public:
  using LabelPrinter::LabelPrinter;
  std::vector<std::string> inkJet;
  bool sendInkJet = false;
  // A noted request becomes one text, the length with the six decimals of std::to_string: "A", "B"
  // and 12.5 give "A|B|12.500000". A request passed on to the base class adds nothing to inkJet.
  void PrintInkJetLabel(const std::string& l1, const std::string& l2, double length) override {
    if (sendInkJet) return LabelPrinter::PrintInkJetLabel(l1, l2, length);
    inkJet.push_back(l1 + "|" + l2 + "|" + std::to_string(length));
  }
};

// The ink-jet printer's label calls, noted; one of them may fail as a port would.
class NotingInkJet : public InkJetStandIn {
 public:
  std::vector<std::string> calls;
  std::string failAt;  // the call that raises
  void step(const std::string& call) {
    calls.push_back(call);
    if (!failAt.empty() && call.rfind(failAt, 0) == 0) throw vb::Error(8012, "The port is not open", "SerialPort");
  }
  void CancelPrint() override { step("Cancel"); }
  void SendMessageObject(const std::string& t, long line) override {
    step("Object" + std::to_string(line) + ":" + t + "|" + (WaitingForBuildComplete() ? "W" : "-"));
  }
  void SetLabelLine(long line, const std::string& t) override { step("Line" + std::to_string(line) + ":" + t); }
  void SendLabelLineToPrt(long line) override { step("Send" + std::to_string(line)); }
  void SendPrintNow() override { step("Print"); }
};

class LabelsTest : public ::testing::Test {
 protected:
  // Also run again by table tests, for a fresh start per case.
  void SetUp() override {
    // The recordset goes before the connection it was opened on, so that a repeated SetUp lets go
    // of the old list before its file is emptied below.
    parts = db::Recordset();
    partsDb.reset();
    paper.ended.clear();
    paper.aborted.clear();
    red.clear();
    services.folders.useForTests("C:\\Data", false);
    services.units.useForTests(1000, 1000);
    services.settings.InitProfileDiagramSettings();
    std::filesystem::create_directories(*fs::mapPath("C:\\Data"));
    const std::string settingsDb = fs::mapPath(services.folders.PrintLabelsDbPath())->string();
    // A failed assertion returns from SetUp here, so nothing below runs without a settings file.
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "PrintLabelsDefaults.mdb").string(), settingsDb));
    auto conn = db::Connection::open(settingsDb, db::Origin::Own);
    for (auto [key, text] : {std::pair{"FONTNAME", "Courier"}, std::pair{"FONTSIZE", "10"},
                             std::pair{"LEFTMARGIN", "2"}, std::pair{"PrinterState", "1"}})
      conn->execute("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
    // Lets go of the file before the label printer loads the settings from it.
    conn.reset();
    labels.GetPrintLabelInfo();
    // Index 0 is a filler because slots and separators count from 1, hence 15 entries for 14 slots
    // and 17 for 16 separators. They are set after the load, which would otherwise replace them.
    labels.LabelFieldNames = std::vector<std::string>(15, "EMPTY");
    labels.LabelSeparators = std::vector<std::string>(17, " ");
    labels.SetDimsAsFractions(false);

    const auto list = *fs::mapPath("C:\\Lists\\Job42.mdb");
    std::filesystem::create_directories(list.parent_path());
    writeText(list, "");  // an empty file is an empty database
    partsDb = db::Connection::open(list.string());
    partsDb->execute(
        "CREATE TABLE tblParts (AutoIDNum INTEGER PRIMARY KEY, PartName TEXT, Material TEXT, "
        "LENGTH DOUBLE, Width DOUBLE, PartLength DOUBLE, FileName TEXT, Qty INTEGER)");
    // The rows differ on purpose in what a label has to cope with: a full one, one with a padded
    // name and nulls, and id 7 in third place, so that an id cannot pass for a row position.
    partsDb->execute("INSERT INTO tblParts VALUES (1, 'Door', 'Oak', 12.5, 0.75, 12.5, 'stored.csv', 4)");
    partsDb->execute("INSERT INTO tblParts VALUES (2, '  Shelf ', NULL, NULL, 3.25, NULL, NULL, NULL)");
    partsDb->execute("INSERT INTO tblParts VALUES (7, 'Lid', 'Pine', 0.5, 10, 1, 'x', 1)");
    parts = db::Recordset::openTable(partsDb, "tblParts");
  }

  // Stores a print setting and reloads them all (the layout lists as the test set them).
  void setting(const std::string& key, const std::string& text) {
    auto conn = db::Connection::open(fs::mapPath(services.folders.PrintLabelsDbPath())->string(), db::Origin::Own);
    // Deleting first leaves one row for the key, whether it had none, one or several before.
    conn->execute("DELETE FROM tblPrintSettings WHERE FieldName = ?", {key});
    conn->execute("INSERT INTO tblPrintSettings (FieldName, FieldText) VALUES (?, ?)", {key, text});
    conn.reset();
    // The reload brings the layout lists from the database too, so the test's own are kept aside
    // and put back after it.
    auto fields = labels.LabelFieldNames;
    auto seps = labels.LabelSeparators;
    labels.GetPrintLabelInfo();
    labels.LabelFieldNames = fields;
    labels.LabelSeparators = seps;
  }

  // Slot k (1 to 14) shows the column; separator k (1 to 16) is the text.
  void slot(size_t k, const std::string& column) { labels.LabelFieldNames.at(k) = column; }
  void sep(size_t k, const std::string& text) { labels.LabelSeparators.at(k) = text; }

  // The six texts come back in the order of the call's output arguments, for the part with this id
  // in the open parts list.
  std::array<std::string, 6> pusherTexts(int32_t id) {
    std::array<std::string, 6> t;
    labels.BuildPusherLabelText(parts, id, t[0], t[1], t[2], t[3], t[4], t[5]);
    return t;
  }

  VirtualHost clock;
  Services services;
  printing::RecordingPrinter paper;
  FakeRun runImpl;
  FakeAutoPusher pusherImpl;
  Slot<CutListRunApi> run{runImpl};
  Slot<AutoPusherApi> pusher{pusherImpl};
  NotingInkJet inkJetImpl;
  Slot<InkJetApi> inkJet{inkJetImpl};
  std::vector<std::string> red;
  StandAloneRuns runs;
  // Built from members declared above it, which therefore exist before it and outlive it; keep it
  // below them. Its first callback answers any number with an empty text.
  NotingLabelPrinter labels{services, [](long) { return std::string(); },
                            [this](const std::string& t) { red.push_back(t); },
                            LabelPrinter::Calls{run, pusher, inkJet, runs.runs()}, paper};
  // Declared before the recordset, so that the recordset is destroyed first, the same order as in
  // SetUp.
  std::shared_ptr<db::Connection> partsDb;
  db::Recordset parts;
};

}  // namespace tsst::test
