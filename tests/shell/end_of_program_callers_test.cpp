// A stop request (SIGTERM as the program takes it: the system's close of the frame) while a wait
// of the operator's stands, something typed on it: every caller of such a wait writes, sends and
// changes nothing for it. Each case drives its screen as the operator would, up to the wait, and
// compares every file under the station's home right before the request with the files after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/config_store.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "cutlist_run/frm_manual_length.h"
#include "keyboards/frm_keyboard.h"
#include "parts_processor/conversion/frm_plp_process_parts_file.h"
#include "parts_processor/core/parts_processor.h"
#include "parts_processor/extras/frm_plp_process_files.h"
#include "parts_processor/menu/frm_plp_main.h"
#include "platform/db/database.h"
#include "platform/fs/paths.h"
#include "platform/host/termination.h"
#include "platform/ini/ini.h"
#include "platform/msgbox/file_dialog.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "presets/frm_images.h"
#include "pusher/frm_auto_pusher.h"
#include "shell/frm_entry.h"
#include "shell/frm_presets.h"
#include "shell/parent_form.h"
#include "tests/support/run_screen.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"
#include "tests/support/ui_test.h"
#include "work_orders/frm_batch_screen.h"
#include "work_orders/frm_new_work_order.h"

namespace tsst::test {
namespace {

constexpr const char* kData = "C:\\Data";

class EndOfProgramCallersTest;
using T = EndOfProgramCallersTest;

// A caller of a wait, as the operator reaches it.
struct Caller {
  const char* id;
  // The screen up with what the case needs, as the operator left it.
  std::function<void(T&)> arrange;
  // The button whose press starts the wait (the press returns once the wait has).
  std::function<QWidget*(T&)> button;
  // Whether the wait stands; once it does, what the operator types on it.
  std::function<bool(T&)> standing;
  std::function<void(T&)> type;
  // What else must be as it was (held in memory, for a later save to write).
  std::function<void(T&)> unchanged;
  // The close saves Config.ini: the cut list was initialised.
  bool closeSavesConfig = false;
};
void PrintTo(const Caller& c, std::ostream* out) { *out << c.id; }

class EndOfProgramCallersTest : public StationTest, public ::testing::WithParamInterface<Caller> {
 public:
  static std::vector<Caller> Callers();

 protected:
  void SetUp() override {
    StationTest::SetUp();
    // The program's end is the event loop's end, which ends every loop running, a dialog's too
    // (here without ending the test's own).
    hooks.endProgram = [this] {
      ++endProgramCalls;
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    };
    build();
    services().folders.useForTests(kData, false);
    services().units.useForTests(3466, 3466);  // inches, 3466 counts to the inch
    fs::makeFolder(kData);
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
  }
  void TearDown() override {
    onTerminationSignal({});
    setFileDialogs(&files);
    StationTest::TearDown();
  }

  template <class S>
  S& screenOf(const char* name) {
    return *station->screens().get<S>(name);
  }
  frmEntry& entry() { return screenOf<frmEntry>(screen::frmEntry); }
  QString caption(ui::Screen& s, const char* name) { return ui::caption(s.control(name)); }
  // Keys of a screen's keypad pressed by their digits.
  static void keys(ui::Screen& s, const std::string& digits) {
    for (char c : digits) pressAt(s.control(ui::arrayName("cmdNumber", c - '0')));
  }
  // Digits on the entry's keypad, shown in its number field.
  void typeOnEntry(const std::string& digits) {
    keys(entry(), digits);
    EXPECT_EQ(entry().txtLength->text().toStdString(), digits);
  }
  // The station's databases beside the program restored into its data folder, for the run screen
  // and the processor.
  void runList() {
    PrepareRunList(services().folders, settings());
    fs::makeFolder("C:\\Cutlists");
  }

  // The caller's press; once its wait stands, what the operator types, then the stop. Every file
  // under the home is taken right before the stop.
  HomeFiles pressAndStopWhileItWaits(const Caller& c) {
    HomeFiles before;
    bool stood = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (stood || !c.standing(*this)) return;
      stood = true;
      poll.stop();
      c.type(*this);
      // The close writes Config.ini from the settings held: written now, it must read the same.
      if (c.closeSavesConfig) SaveConfig(services());
      before = FilesUnderHome();
      onTerminationSignal([this] { station->parentForm().CloseForTheSystem(); });
      requestTermination();
    });
    poll.start();
    pressAt(c.button(*this));
    onTerminationSignal({});
    EXPECT_TRUE(stood) << "the wait never stood";
    EXPECT_TRUE(programEnding());
    EXPECT_EQ(endProgramCalls, 1);
    return before;
  }
};

// ---- The callers ----

std::vector<Caller> T::Callers() {
  auto presetPage = [](T& t) -> frmPresets& { return t.screenOf<frmPresets>("frmPresets1"); };
  auto presets = [presetPage](bool file) {
    return Caller{
        file ? "APresetBeingSet" : "APresetBeingSetWithoutPresetsIni",
        [file, presetPage](T& t) {
          if (file)
            writeText(*fs::mapPath(t.services().folders.PresetsIniPath()),
                      "[PresetPage1]\r\nName=Page 1\r\n1=Saw,12.5\r\n");
          t.station->hooks().loadPresets();
          presetPage(t).Display();
          pressAt(presetPage(t).control("Command7"));  // SET A PRESET
          ASSERT_TRUE(t.station->presets().PresetSetMode);
        },
        [presetPage](T& t) { return presetPage(t).control("Command1_0"); },
        [](T& t) { return t.entry().Visible(); },
        [](T& t) {
          // A label, ENTER to move on to the position, then the position.
          QTest::keyClicks(t.entry().txtButtonLabel, "Rip");
          pressAt(t.entry().control("cmdEnter"));
          t.typeOnEntry("12");
        },
        [file](T& t) {
          EXPECT_EQ(t.station->presets().PresetPositions[1][1], file ? "12.5" : "");
          EXPECT_EQ(t.station->presets().PresetLabels[1][1], file ? "Saw" : "");
          EXPECT_TRUE(t.station->presets().PresetSetMode);
        }};
  };

  auto images = [](T& t) -> presets::frmImages& {
    return t.screenOf<presets::frmImages>(screen::frmImages);
  };
  auto batch = [](T& t) -> work_orders::frmBatchScreen& {
    return t.screenOf<work_orders::frmBatchScreen>(screen::frmBatchScreen);
  };
  auto batchValue = [batch](const char* id, const char* button, const char* label, bool check) {
    auto shown = std::make_shared<std::string>();
    return Caller{
        id,
        [batch, label, shown](T& t) {
          fs::makeFolder("C:\\Batch Parts");
          t.settings().setMetricUnits("0");
          batch(t).Display();
          *shown = t.caption(batch(t), label).toStdString();
        },
        [batch, button](T& t) { return batch(t).control(button); },
        [](T& t) { return t.entry().Visible(); },
        [check](T& t) {
          if (check) pressAt(t.entry().Check1);
          t.typeOnEntry("12");
        },
        [batch, label, shown](T& t) {
          EXPECT_EQ(t.caption(batch(t), label).toStdString(), *shown);
        }};
  };

  auto run = [](T& t) -> cutlist_run::frmMainCQ& {
    return t.screenOf<cutlist_run::frmMainCQ>(screen::frmMainCQ);
  };
  auto pusher = [](T& t) -> frmAutoPusher& {
    return t.screenOf<frmAutoPusher>(screen::frmAutoPusher);
  };
  auto keyboard = [](T& t) -> keyboards::frmKeyboard& {
    return t.screenOf<keyboards::frmKeyboard>(screen::frmKeyboard);
  };
  // The auto pusher's SAVE, its file-name keyboard, with a bar of one cut on the screen: pressed
  // itself, or reached by CREATE NEW's "Save?" answered Yes, which clears the bar once it is saved.
  auto autoPusher = [pusher, keyboard](bool createNew) {
    return Caller{
        createNew ? "TheAutoPushersSaveKeyboardForCreateNew" : "TheAutoPushersSaveKeyboard",
        [pusher, createNew](T& t) {
          fs::makeFolder("C:\\Cutlists");
          Settings& s = t.settings();
          s.setDriveStroke(0, 120);
          s.setLoLimit(0, 2);
          s.setSawKerf(0, 0.125);
          s.setMetricUnits("0");
          s.setAutoPusherBitmap((fs::programFolder() / "Alum.bmp").string());
          frmAutoPusher& p = pusher(t);
          p.Display();
          for (auto [box, length] : {std::pair{p.txtOAL, "96"}, std::pair{p.txtAddCut, "10"}}) {
            pressAt(box);
            keys(p, length);
            pressAt(p.control("cmdEnter"));
          }
          ASSERT_EQ(p.PusherCutCount(), 1);
          ASSERT_TRUE(p.cmdSave->isEnabled());
          if (createNew) t.boxes.answer(MsgResult::Yes);
        },
        [pusher, createNew](T& t) {
          return createNew ? pusher(t).cmdCreateNew : pusher(t).cmdSave;
        },
        [keyboard](T& t) { return keyboard(t).Visible(); },
        [keyboard](T& t) { QTest::keyClicks(keyboard(t).Text1, "Kept"); },
        [pusher, createNew](T& t) {
          const std::vector<std::string> asked{
              "Current Program is not Saved.  Would you like to Save it?"};
          EXPECT_EQ(t.boxes.texts(), createNew ? asked : std::vector<std::string>{});
          // The bar as it was, still not saved.
          EXPECT_EQ(pusher(t).PusherCutCount(), 1);
          EXPECT_EQ(pusher(t).CutLength(0), "10");
          EXPECT_TRUE(pusher(t).cmdSave->isEnabled());
          EXPECT_EQ(pusher(t).lblFileName->text().toStdString(), "");
        }};
  };
  auto conversion = [](T& t) -> parts_processor::frmPLPProcessPartsFile& {
    return t.screenOf<parts_processor::frmPLPProcessPartsFile>(screen::frmPLPProcessPartsFile);
  };
  auto baseName = [](T& t) -> parts_processor::frmPLPBaseFileName& {
    return t.screenOf<parts_processor::frmPLPBaseFileName>(screen::frmPLPBaseFileName);
  };
  auto plpDef = [](T& t) {
    return db::Connection::open(t.services().folders.DataFolder() + "\\PLPDef.mdb",
                                db::Origin::Own);
  };
  auto workOrderEntry = [](T& t) -> work_orders::frmNewWorkOrder& {
    return t.screenOf<work_orders::frmNewWorkOrder>(screen::frmNewWorkOrder);
  };
  // The work-order entry's SAVE AS, the station's own save dialog with a name typed in it, one
  // entry in the list: pressed itself, or reached by ERASE's "Save File before clearing list?"
  // answered Yes, which clears the list once it is saved.
  auto workOrderSave = [workOrderEntry](bool erase) {
    return Caller{
        erase ? "TheWorkOrderSaveDialogForErase" : "TheWorkOrderSaveDialog",
        [workOrderEntry, erase](T& t) {
          fs::makeFolder("C:\\Cutlists");
          t.settings().setMetricUnits("0");
          setFileDialogs(nullptr);
          t.station->DisplayScreen(screen::frmNewWorkOrder);
          for (const char* key : {"cmdNumber_2", "cmdNumber_4", "cmdAdd"})
            pressAt(workOrderEntry(t).control(key));
          ASSERT_EQ(workOrderEntry(t).control<QListWidget>("List1")->count(), 1);
          if (erase) t.boxes.answer(MsgResult::Yes);
        },
        [workOrderEntry, erase](T& t) {
          return workOrderEntry(t).control(erase ? "cmdErase" : "cmdSaveAs");
        },
        [](T&) {
          QWidget* dialog = QApplication::activeModalWidget();
          return dialog && dialog->objectName() == "FileDialog" && dialog->isVisible();
        },
        [](T&) {
          QTest::keyClicks(QApplication::activeModalWidget()->findChild<QLineEdit*>("txtFileName"),
                           "Kept.csv");
        },
        [workOrderEntry, erase](T& t) {
          const std::vector<std::string> asked{"Save File before clearing list?"};
          EXPECT_EQ(t.boxes.texts(), erase ? asked : std::vector<std::string>{});
          QListWidget* list = workOrderEntry(t).control<QListWidget>("List1");
          ASSERT_EQ(list->count(), 1);
          EXPECT_EQ(list->item(0)->text().toStdString(), "24.000,1");
          EXPECT_FALSE(workOrderEntry(t).ListSaved());
        }};
  };

  return {
      presets(true),
      presets(false),

      // AUTO CALC's X value, "Enter a new value for X".
      {"AFormulaVariable",
       [images](T& t) { images(t).Display(); },
       [images](T& t) { return images(t).lblX; },
       [](T& t) { return t.entry().Visible(); },
       [](T& t) { t.typeOnEntry("12"); },
       [images](T& t) { EXPECT_EQ(images(t).lblX->text().toStdString(), "25.125"); }},

      batchValue("TheBatchTrim", "cmdBatchTrim", "lblTrimCut", false),
      batchValue("TheBatchQuantityWithItsCheckBox", "cmdDesiredQty", "lblQty", true),

      // DELETE's password, a part chosen in the list.
      {"TheBatchDeletePassword",
       [batch](T& t) {
         writeText(home() / "C" / "Batch Parts" / "A-1.txt", "[DETAILS]\r\nCutLength=24.5\r\n");
         t.settings().setBatchScreenPassword("123");
         t.settings().setMetricUnits("0");
         batch(t).Display();
         QListWidget* list = batch(t).control<QListWidget>("WorkFilesListBox");
         ASSERT_EQ(list->count(), 1);
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(0)).center());
         ASSERT_EQ(list->currentRow(), 0);
       },
       [batch](T& t) { return batch(t).control("cmdDelete"); },
       [](T& t) { return t.entry().Visible(); },
       [](T& t) { t.typeOnEntry("123"); },
       [batch](T& t) {
         EXPECT_EQ(batch(t).control<QListWidget>("WorkFilesListBox")->count(), 1);
         EXPECT_NE(t.station->notices().toast().Label1->text().toStdString(), "Incorrect Password");
       }},

      // The run screen's ENTER NEW LENGTH & LOAD on the delivered wood list.
      {"TheRunsLengthKeypad",
       [run](T& t) {
         t.runList();
         t.settings().setOptMode(0);
         t.settings().setOptOnScan(false);
         t.settings().setLastLengthEntered("38");
         run(t).run().DisplayForm();
         t.files.choose("C:\\Cutlists\\WoodExampleList.tdb");
         pressAt(run(t).cmdOpen);
         ASSERT_TRUE(run(t).run().state().ListIsOpen);
         t.station->screens().get<ui::Screen>(screen::frmPartGroupings)->Hide();
         run(t).run().FillTheGrid3(4);
         t.recordDrive();
         t.calls.clear();
       },
       [run](T& t) { return run(t).cmdNewEnterLength; },
       [](T& t) {
         return t.screenOf<cutlist_run::frmManualLength>(screen::frmManualLength).Visible();
       },
       [](T& t) {
         auto& keypad = t.screenOf<cutlist_run::frmManualLength>(screen::frmManualLength);
         keys(keypad, "120");
         EXPECT_EQ(keypad.txtLength->text(), "120");
       },
       [run](T& t) {
         EXPECT_EQ(t.settings().LastLengthEntered(), "38");
         EXPECT_EQ(IniFile(*fs::mapPath(t.services().folders.ConfigIniPath()))
                       .get("CUTQUEUE", "LASTLENGTHENTERED"),
                   "38");
         EXPECT_EQ(run(t).run().state().SelectedRow, 0);
         EXPECT_EQ(t.calls, std::vector<std::string>{});
       },
       true},

      autoPusher(false),
      autoPusher(true),

      // Process Files Created's base name, a list open on the conversion screen of a processor
      // on its own.
      {"TheProcessFilesBaseName",
       [conversion, plpDef](T& t) {
         t.runList();
         t.station->InitPartsListProcessor();
         ASSERT_TRUE(t.apis().processor->PLPAvailable());
         for (const auto& [name, col] : std::vector<std::pair<std::string, long>>{
                  {"QUANTITY", 1}, {"PART", 2}, {"MATERIAL", 3}, {"WIDTH", 4}, {"LENGTH", 5}})
           plpDef(t)->execute("UPDATE tblPartsFileMapping SET PF_Col = ? WHERE MainName = ?",
                              {col, name});
         plpDef(t)->execute("INSERT INTO tblProcesses (Description, FileID, SaveFileTo) "
                            "VALUES ('CNC', 'CNC', 'C:\\CNC')");
         fs::makeFolder("C:\\CNC");
         writeText(home() / "C" / "Lists" / "Order 12.csv",
                   "2,Shelf,Oak,10,30\r\n1,Door,Maple,12,40\r\n3,Shelf,Oak,5,20\r\n");
         t.apis().processor->PrepareProcessor("");
         t.apis().processor->DisplayMenu();
         pressAt(t.screenOf<ui::Screen>(screen::frmPLPMain).control("cmdProcessPartsFile"));
         auto& s = conversion(t);
         ASSERT_TRUE(s.Visible());
         s.Shutdown();
         s.session().processor().settings().setEmbeddedMode(false);
         s.Display(true);
         t.files.choose("C:\\Lists\\Order 12.csv");
         pressAt(s.control("cmdOpenPartsFile"));
         ASSERT_EQ(s.fgPartsFile->Rows(), 4);
         ASSERT_FALSE(s.cmdCreateProcessFiles->isHidden());
       },
       [conversion](T& t) { return conversion(t).cmdCreateProcessFiles; },
       [baseName](T& t) { return baseName(t).Visible(); },
       [baseName](T& t) {
         baseName(t).txtBaseFileName->clear();
         QTest::keyClicks(baseName(t).txtBaseFileName, "Parts");
       },
       [conversion, plpDef](T& t) {
         EXPECT_EQ(
             plpDef(t)->scalar("SELECT COUNT(*) FROM tblPartsFileProcessTemplate").toLong(), 3);
         EXPECT_FALSE(conversion(t).lblFileOpened->text().isEmpty());
         EXPECT_EQ(conversion(t).fgPartsFile->Rows(), 4);
         EXPECT_FALSE(t.screenOf<ui::Screen>(screen::frmPLPProcessFilesCreated).Visible());
       }},

      workOrderSave(false),
      workOrderSave(true),
  };
}

// The stop while the wait stands, typed on: every file under the home as it was right before
// it, byte for byte (Config.ini, which the close writes when the cut list was initialised, as the
// settings held then), and nothing else the caller holds changed for it.
TEST_P(EndOfProgramCallersTest, TheStopLeavesWhatTheCallerWouldWrite) {
  const Caller& c = GetParam();
  c.arrange(*this);
  if (HasFatalFailure()) return;
  const HomeFiles before = pressAndStopWhileItWaits(c);
  EXPECT_EQ(Changes(before, FilesUnderHome()), std::vector<std::string>{});
  c.unchanged(*this);
}

INSTANTIATE_TEST_SUITE_P(Callers, EndOfProgramCallersTest,
                         ::testing::ValuesIn(EndOfProgramCallersTest::Callers()),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace tsst::test
