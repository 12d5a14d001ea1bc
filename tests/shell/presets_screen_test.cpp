// The preset pages, the entry dialog, the load dialog and the exit dialog driven as an operator
// would: buttons pressed by name, keys typed into the fields, the bytes the drive receives read
// from its line, Presets.ini and the settings store read back from the temporary home.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "config/screen_names.h"
#include "cutlist_run/cutlist_run.h"
#include "cutlist_run/frm_main_cq.h"
#include "config/passwords.h"
#include "config/settings.h"
#include "platform/ini/ini.h"
#include "platform/registry/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "shell/frm_entry.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_main_load_entry.h"
#include "shell/frm_presets.h"
#include "shell/parent_form.h"
#include "tests/support/drive_link_fixture.h"

namespace tsst::test {
namespace {

using Calls = std::vector<std::string>;

// A paper label printer whose state a test chooses; what it prints is noted.
class PaperPrinter : public PrintingStandIn {
 public:
  explicit PaperPrinter(Calls& calls) : calls_(calls) {}
  long CurrentPrinterState() override { return state; }
  bool LabelPrintingEnabled() override { return enabled; }
  long PaperFontSize() override { return 14; }
  std::string PaperFontName() override { return "Arial"; }
  long PaperBlankLines() override { return 1; }
  std::string PaperMarginSpaces() override { return "  "; }
  void PrinterFontSize(long size) override { calls_.push_back("FontSize=" + std::to_string(size)); }
  void PrinterFontName(const std::string& n) override { calls_.push_back("FontName=" + n); }
  void PrinterPrint(const std::string& line) override { calls_.push_back("Print:" + line); }
  void PrinterEndDoc() override { calls_.push_back("EndDoc"); }
  long state = 1;
  bool enabled = true;

 private:
  Calls& calls_;
};

class PresetsTest : public DriveLinkTest {
 protected:
  void SetUp() override {
    hooks.cancelAllRuns = [this] { ++cancelled; };
    options.wireApis = [this](Station& s) {
      printer = std::make_unique<PaperPrinter>(printed);
      ApisOf(s).printing.wire(*printer.get());
    };
    DriveLinkTest::SetUp();
    attachLine();
    // The settings store is the data folder's, "C:\\Data".
    settings().setDriveScale(0, 3468);
    settings().setMetricUnits("0");
    station->parentForm().show();
    station->RefreshPositionDisplays();  // the units factor: 3468 counts per inch
    station->hooks().loadPresets();
    for (int k = 1; k <= 4; ++k) page(k).Load();
    line->takeReceived();
  }

  frmPresets& page(int n) {
    return *station->screens().get<frmPresets>("frmPresets" + std::to_string(n));
  }
  frmEntry& entry() { return *station->screens().get<frmEntry>("frmEntry"); }
  QString caption(QWidget* root, const QString& name) {
    return ui::caption(root->findChild<QWidget*>(name));
  }
  QString button(int pageNo, int k) { return caption(&page(pageNo), ui::arrayName("Command1", k)); }
  std::string sent() { return line->takeReceived(); }
  std::filesystem::path presetsFile() { return home() / "C" / "Data" / "Presets.ini"; }
  std::string stored(int pageNo, int key) {
    IniFile ini(presetsFile());
    return ini.getWhole("PresetPage" + std::to_string(pageNo), std::to_string(key));
  }

  // Presses keys of a keypad by their characters.
  static void keys(QWidget* root, const std::string& text) {
    for (char c : text) {
      if (c == '.')
        click(root, "cmdDecimal");
      else
        click(root, ui::arrayName("cmdNumber", c - '0'));
    }
  }
  // What the operator does once the entry dialog is up; runs while the page waits for it.
  void whenEntryOpens(std::function<void(frmEntry&)> act) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, act] {
          ASSERT_TRUE(entry().Visible());
          act(entry());
          // A test that leaves the dialog open must not leave the page waiting.
          if (entry().EntryResult == 0) {
            ADD_FAILURE() << "the entry dialog is still open";
            entry().cmdCancel_Click();
          }
        },
        Qt::QueuedConnection);
  }
  // Label typed on a keyboard, the focus moved on with ENTER, the position on the keypad, ENTER.
  void typeEntry(const QString& label, const std::string& position) {
    whenEntryOpens([label, position](frmEntry& e) {
      QTest::keyClicks(e.txtButtonLabel, label);
      click(&e, "cmdEnter");
      keys(&e, position);
      click(&e, "cmdEnter");
    });
  }
  // Set mode on a page, then preset k of page pageNo pressed with the entry given.
  void setPreset(int modePage, int pageNo, int k, const QString& label, const std::string& pos) {
    click(&page(modePage), "Command7");
    typeEntry(label, pos);
    click(&page(pageNo), ui::arrayName("Command1", k));
  }

  Calls printed;
  std::unique_ptr<PaperPrinter> printer;
  int cancelled = 0;
};

TEST_F(PresetsTest, FirstStartShowsDefaultNamesAndEmptyPresetsThatDoNothing) {
  page(2).Display();
  EXPECT_EQ(caption(&page(2), "Label3"), "Page 2");
  for (int m = 1; m <= 4; ++m)
    EXPECT_EQ(caption(&page(2), "cmdPage" + QString::number(m)), "Page " + QString::number(m));
  EXPECT_FALSE(page(2).cmdPage[2]->isEnabled());
  EXPECT_EQ(button(2, 0), "\n()");
  EXPECT_EQ(button(2, 55), "\n()");
  click(&page(2), ui::arrayName("Command1", 7));
  EXPECT_EQ(sent(), "");
  EXPECT_FALSE(std::filesystem::exists(presetsFile()));
}

TEST_F(PresetsTest, APresetSetThroughTheDialogIsSavedReloadedAndMovesTheStop) {
  page(1).Display();
  click(&page(1), "Command7");
  EXPECT_EQ(ui::backColor(&page(1)), 0x0000FFu);
  EXPECT_EQ(caption(&page(1), "Command7"), "Select a Button to Set");
  // A label with commas of its own survives the read-back (the position follows the last one).
  typeEntry("Saw, left", "12.5");
  click(&page(1), ui::arrayName("Command1", 3));
  EXPECT_EQ(button(1, 3), "Saw, left\n(12.5)");
  EXPECT_EQ(stored(1, 4), "Saw, left,12.5");
  EXPECT_EQ(stored(1, 1), ",");
  EXPECT_EQ(ui::backColor(&page(1)), ui::vbBlack);
  EXPECT_EQ(caption(&page(1), "Command7"), "Set a Preset");
  EXPECT_FALSE(station->presets().PresetSetMode);
  EXPECT_EQ(sent(), "");  // setting a preset moves nothing

  // Read back from the file alone.
  station->presets() = PresetTables{};
  station->hooks().loadPresets();
  page(1).Display();
  EXPECT_EQ(button(1, 3), "Saw, left\n(12.5)");
  click(&page(1), ui::arrayName("Command1", 3));
  EXPECT_EQ(sent(), "v1=43350\r");  // 12.5 in x 3468 counts
  offsetsScreen().setActiveOffsetForTests(0.5);
  click(&page(1), ui::arrayName("Command1", 3));
  EXPECT_EQ(sent(), "v1=45084\r");  // 13 in
}

TEST_F(PresetsTest, CancelCloseBoxZeroAndANegativeNumberEmptyTheChosenPreset) {
  struct Case {
    const char* what;
    std::function<void(frmEntry&)> act;
  };
  const Case cases[] = {
      {"CANCEL", [](frmEntry& e) {
         keys(&e, "5");
         click(&e, "cmdCancel");
       }},
      {"close box", [](frmEntry& e) { e.close(); }},
      {"zero", [](frmEntry& e) {
         click(&e, "cmdEnter");
         keys(&e, "0.000");
         click(&e, "cmdEnter");
       }},
      {"negative", [](frmEntry& e) {
         click(&e, "cmdEnter");
         QTest::keyClicks(e.txtLength, "-5");
         click(&e, "cmdEnter");
       }},
  };
  for (const Case& c : cases) {
    setPreset(1, 1, 9, "Keep", "30");
    ASSERT_EQ(stored(1, 10), "Keep,30") << c.what;
    click(&page(1), "Command7");
    whenEntryOpens(c.act);
    click(&page(1), ui::arrayName("Command1", 9));
    EXPECT_EQ(button(1, 9), "\n()") << c.what;
    EXPECT_EQ(station->presets().PresetPositions[1][10], "") << c.what;
    EXPECT_EQ(stored(1, 10), ",") << c.what;
    EXPECT_FALSE(station->presets().PresetSetMode) << c.what;
    EXPECT_EQ(ui::backColor(&page(1)), ui::vbBlack) << c.what;
  }
}

TEST_F(PresetsTest, SetModeStartedOnOnePageCarriesOverToAnother) {
  page(1).Display();
  click(&page(1), "Command7");
  click(&page(1), "cmdPage2");
  EXPECT_EQ(station->CurrentPresetPage, 2);
  EXPECT_FALSE(page(1).Visible());
  EXPECT_TRUE(page(2).Visible());
  typeEntry("", "7");
  click(&page(2), ui::arrayName("Command1", 0));
  EXPECT_EQ(button(2, 0), "\n(7)");
  EXPECT_EQ(stored(2, 1), ",7");
  EXPECT_FALSE(station->presets().PresetSetMode);
  // Page 1 is left as set mode painted it; its next preset press moves the stop.
  click(&page(2), "cmdPage1");
  EXPECT_EQ(station->CurrentPresetPage, 1);
  EXPECT_EQ(ui::backColor(&page(1)), 0x0000FFu);
  EXPECT_EQ(caption(&page(1), "Command7"), "Select a Button to Set");
  station->presets().PresetPositions[1][1] = "2";
  click(&page(1), ui::arrayName("Command1", 0));
  EXPECT_EQ(sent(), "v1=6936\r");
  EXPECT_FALSE(entry().Visible());
  // The main screen's PRESETS SCREEN shows the page chosen last.
  click(&page(1), "cmdPage3");
  click(&page(3), "Command2");
  EXPECT_TRUE(station->main().Visible());
  station->main().ChangeScreen("PRESETS SCREEN");
  EXPECT_TRUE(page(3).Visible());
}

TEST_F(PresetsTest, SetAPresetPressedTwiceChangesAndSavesNothing) {
  page(1).Display();
  click(&page(1), "Command7");
  click(&page(1), "Command7");
  EXPECT_FALSE(station->presets().PresetSetMode);
  EXPECT_EQ(ui::backColor(&page(1)), ui::vbBlack);
  EXPECT_EQ(caption(&page(1), "Command7"), "Set a Preset");
  click(&page(1), ui::arrayName("Command1", 0));
  EXPECT_FALSE(entry().Visible());
  EXPECT_FALSE(std::filesystem::exists(presetsFile()));
  // In Spanish the caption that ends set mode is the Spanish one.
  station->SetSpanish();
  click(&page(1), "Command7");
  click(&page(1), "Command7");
  EXPECT_EQ(caption(&page(1), "Command7"), "Conjunto A Pre Escojido");
}

TEST_F(PresetsTest, PageNamesSurviveASaveWhateverPagesWereShown) {
  writeText(presetsFile(),
            "[PresetPage1]\nName=Doors\n1=Stile,30\n[PresetPage2]\nName=Frames\n"
            "[PresetPage3]\nName=Trim\n[PresetPage4]\nName=Misc\n");
  station->hooks().loadPresets();
  page(1).Display();
  EXPECT_EQ(caption(&page(1), "Label3"), "Doors");
  EXPECT_EQ(caption(&page(1), "cmdPage4"), "Misc");
  setPreset(1, 1, 1, "Rail", "20");
  IniFile ini(presetsFile());
  const char* names[] = {"Doors", "Frames", "Trim", "Misc"};
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(ini.get("PresetPage" + std::to_string(k), "Name"), names[k - 1]);
  EXPECT_EQ(stored(1, 1), "Stile,30");
  EXPECT_EQ(stored(1, 2), "Rail,20");
}

TEST_F(PresetsTest, ALongLabelNeverChangesThePosition) {
  // Long enough to push its line far past the usual line length of the file's reader.
  const QString label = QString(600, 'A') + ",12";
  page(1).Display();
  setPreset(1, 1, 0, label, "12.5");
  station->presets() = PresetTables{};
  station->hooks().loadPresets();
  EXPECT_EQ(station->presets().PresetPositions[1][1], "12.5");
  EXPECT_EQ(station->presets().PresetLabels[1][1], label.toStdString());
  page(1).Display();
  click(&page(1), ui::arrayName("Command1", 0));
  EXPECT_EQ(sent(), "v1=43350\r");
}

TEST_F(PresetsTest, ATargetThatRoundsToZeroSendsZero) {
  station->presets().PresetPositions[1][1] = "0.00000001";
  station->presets().PresetPositions[1][2] = "abc";
  page(1).Display();
  click(&page(1), ui::arrayName("Command1", 0));
  // The page hands the link "0" (see the rules' test); the link sends a target at or below 0
  // as 1 count.
  EXPECT_EQ(sent(), "v1=1\r");
  click(&page(1), ui::arrayName("Command1", 1));
  EXPECT_EQ(sent(), "");
}

TEST_F(PresetsTest, ServiceButtonsPositionLampAndPrint) {
  page(1).Display();
  EXPECT_TRUE(page(1).cmdPrint->isEnabled());
  click(&page(1), "cmdUnload");
  EXPECT_EQ(sent().substr(0, 3), "A5=");
  calls.clear();
  // The low-limit move is the drive link's own: every run stopped, then the stored low limit.
  settings().setLoLimit(0, 2);
  click(&page(1), "cmdPushout");
  EXPECT_EQ(sent(), "v1=" + std::to_string(2 * 3468) + "\r");
  click(&page(1), "cmdOffset");
  EXPECT_EQ(calls, (Calls{"SetAutoRunPaused(True)", "ConfirmCutAfterCancel", "EndPusherRun(True)",
                          "frmMainCQ.SetSyncAutoContinue False", "frmMainCQ.UpdateQuantity",
                          "frmWorkOrder.cmdCancel_Click", "frmNewOffsets.Display"}));
  EXPECT_TRUE(station->screens().at("frmNewOffsets").Visible());

  link().stateForTests().CurrentPositionCounts = 43350;
  offsetsScreen().setActiveOffsetForTests(0.5);
  station->RefreshPositionDisplays();
  EXPECT_EQ(caption(&page(1), "lblPos"), "Current Pos: 12.000");  // less the offset
  click(&page(1), "cmdPrint");
  // The ticket carries the stop's place without the offset.
  EXPECT_EQ(printed, (Calls{"FontSize=14", "FontName=Arial", "Print:", "Print:  12.500", "EndDoc"}));
  report("O1");
  EXPECT_EQ(caption(&page(1), "lblLamp"), "ON Target");
  EXPECT_EQ(ui::backColor(page(1).Shape1), ui::vbGreen);

  click(&page(1), ui::arrayName("imgLang", 1));
  EXPECT_FALSE(station->shellState().english().get());
  EXPECT_EQ(caption(&page(1), "Command2"), "Pagin Principal");
  EXPECT_EQ(caption(&page(1), "lblPos"), "Possition Actual: 12.000");
  click(&page(1), ui::arrayName("imgLang", 0));
  EXPECT_EQ(caption(&page(1), "Command2"), "MAIN SCREEN");

  printer->state = 2;
  page(1).Display();
  EXPECT_FALSE(page(1).cmdPrint->isEnabled());
  printer->state = 1;
  printer->enabled = false;
  page(1).Display();
  EXPECT_FALSE(page(1).cmdPrint->isEnabled());

  // Esc leads back to the main screen like "Main Screen".
  QTest::keyClick(&page(1), Qt::Key_Escape);
  EXPECT_FALSE(page(1).Visible());
  EXPECT_TRUE(station->main().Visible());
}

TEST_F(PresetsTest, DisplayStopsEveryRunFirst) {
  cancelled = 0;
  page(4).Display();
  EXPECT_EQ(cancelled, 1);
}

// ---- The entry dialog ----

class EntryDialogTest : public PresetsTest {
 protected:
  frmEntry& open(bool labelField, bool password = false) {
    frmEntry& e = entry();
    e.Prepare(password ? "Please Enter a Password to enter the PLP." : "Enter the desired Trim Cut.",
              labelField, password);
    e.EntryResult = 0;
    e.Display();
    return e;
  }
};

TEST_F(EntryDialogTest, ResultsForValueZeroNegativeCancelAndCloseBox) {
  struct Case {
    const char* what;
    std::function<void(frmEntry&)> act;
    double result;
  };
  const Case cases[] = {
      {"12.5", [](frmEntry& e) { keys(&e, "12.5"); click(&e, "cmdEnter"); }, 12.5},
      {"0", [](frmEntry& e) { keys(&e, "0"); click(&e, "cmdEnter"); }, -2},
      {"0.000", [](frmEntry& e) { keys(&e, "0.000"); click(&e, "cmdEnter"); }, -2},
      {"-5", [](frmEntry& e) { QTest::keyClicks(e.txtLength, "-5"); click(&e, "cmdEnter"); }, -1},
      {"Enter key", [](frmEntry& e) {
         keys(&e, "8");
         QTest::keyClick(e.txtLength, Qt::Key_Return);
       }, 8},
      {"CANCEL", [](frmEntry& e) { keys(&e, "9"); click(&e, "cmdCancel"); }, -1},
      {"Esc", [](frmEntry& e) { QTest::keyClick(&e, Qt::Key_Escape); }, -1},
      {"close box", [](frmEntry& e) { e.close(); }, -1},
  };
  for (const Case& c : cases) {
    frmEntry& e = open(false);
    EXPECT_EQ(e.ActiveField(), 2) << c.what;
    c.act(e);
    EXPECT_EQ(e.EntryResult, c.result) << c.what;
    EXPECT_FALSE(e.Visible()) << c.what;
  }
}

TEST_F(EntryDialogTest, WithTheLabelFieldTheFirstEnterOnlyMovesTheFocus) {
  frmEntry& e = open(true);
  EXPECT_EQ(e.ActiveField(), 1);
  keys(&e, "1.");
  click(&e, "cmdDecimal");  // the label field takes any number of points
  EXPECT_EQ(e.txtButtonLabel->text(), "1..");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.ActiveField(), 2);
  EXPECT_TRUE(e.Visible());
  click(&e, "cmdEnter");  // the number field is still empty
  EXPECT_TRUE(e.Visible());
  EXPECT_EQ(e.EntryResult, 0);
  keys(&e, "3");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.EntryResult, 3);
  EXPECT_EQ(e.EntryLabel, "1..");

  // CANCEL keeps the label of the last accepted entry; the next showing starts empty.
  open(true);
  QTest::keyClicks(e.txtButtonLabel, "other");
  click(&e, "cmdCancel");
  EXPECT_EQ(e.EntryLabel, "1..");
  open(true);
  EXPECT_EQ(e.txtButtonLabel->text(), "");
  EXPECT_EQ(e.txtLength->text(), "");
  click(&e, "cmdCancel");
  // With the label field hidden, an accepted number leaves the label empty.
  open(false);
  keys(&e, "4");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.EntryLabel, "");
}

TEST_F(EntryDialogTest, TwoPointsAreRefusedOnTheKeypadAndEmptiedFromTheKeyboard) {
  frmEntry& e = open(false);
  keys(&e, "1.2.3");
  EXPECT_EQ(e.txtLength->text(), "1.23");
  click(&e, "cmdBackSpace");
  click(&e, "cmdBackSpace");
  click(&e, "cmdBackSpace");
  click(&e, "cmdBackSpace");
  click(&e, "cmdBackSpace");  // on an empty field: nothing
  EXPECT_EQ(e.txtLength->text(), "");
  QTest::keyClicks(e.txtLength, "1.2.3");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.txtLength->text(), "");
  EXPECT_TRUE(e.Visible());
  EXPECT_EQ(e.EntryResult, 0);
  click(&e, "cmdCancel");
}

TEST_F(EntryDialogTest, APasswordIsMaskedAndHandedBackAsTypedText) {
  frmEntry& e = open(true, true);
  EXPECT_EQ(e.txtLength->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(e.txtButtonLabel->isHidden());
  keys(&e, "0123");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.EntryResult, 1);
  EXPECT_EQ(e.EntryText, "0123");
  EXPECT_FALSE(VerifyPassword("123", e.EntryText));  // leading zeros count
  EXPECT_TRUE(VerifyPassword("0123", e.EntryText));
  open(false, true);
  keys(&e, "0");
  click(&e, "cmdEnter");
  EXPECT_EQ(e.EntryText, "0");
  EXPECT_TRUE(VerifyPassword(*HashPassword("0"), e.EntryText));
  open(false, true);
  keys(&e, "42");
  click(&e, "cmdCancel");
  EXPECT_EQ(e.EntryResult, -1);
  EXPECT_EQ(e.EntryText, "");
  EXPECT_EQ(e.txtLength->text(), "");  // the typed password does not wait in the field
  // The next number caller gets a plain field back.
  open(false);
  EXPECT_EQ(e.txtLength->echoMode(), QLineEdit::Normal);
  click(&e, "cmdCancel");
}

TEST_F(EntryDialogTest, AskWaitsForTheAnswerAndTheCheckBoxIsTheCallers) {
  frmEntry& e = entry();
  e.Prepare("Enter the desired quantity.", false);
  e.ShowCheck("Check box zero the completed parts.", true);
  whenEntryOpens([](frmEntry& d) {
    EXPECT_TRUE(d.Check1->isVisible());
    click(&d, "Check1");
    keys(&d, "6");
    click(&d, "cmdEnter");
  });
  EXPECT_EQ(e.Ask(), 6);
  EXPECT_FALSE(e.CheckValue());
  EXPECT_EQ(ui::caption(e.Label2), "Enter the desired quantity.");
  // The close box unloads: the next caller finds the design settings.
  e.Display();
  e.close();
  EXPECT_FALSE(e.Check1->isVisibleTo(&e));
  EXPECT_EQ(ui::caption(e.Label2), "Please enter the actual Position for the button.");
}

// ---- The load dialog ----

class LoadDialogTest : public PresetsTest {
 protected:
  frmMainLoadEntry& load() {
    return *station->screens().get<frmMainLoadEntry>("frmMainLoadEntry");
  }
  std::string registry(const char* key) { return GetSetting("C:\\Data", "Settings", key, "<none>"); }
};

TEST_F(LoadDialogTest, FirstUseSendsStockLessTrimAndRemembersBothTexts) {
  station->main().Display();
  station->main().SetIncrementalMode();  // LOAD shows in incremental mode
  click(&station->main(), "cmdLoad");
  frmMainLoadEntry& d = load();
  ASSERT_TRUE(d.Visible());
  EXPECT_EQ(d.txtStockLen->text(), "96");
  EXPECT_EQ(d.txtTrim->text(), "1");
  EXPECT_EQ(d.ActiveField(), 0);
  click(&d, "cmdGo");
  EXPECT_EQ(sent(), "v1=329460\r");  // 95 in
  EXPECT_EQ(registry("StockLen"), "96");
  EXPECT_EQ(registry("Trim"), "1");
  EXPECT_FALSE(d.Visible());
}

TEST_F(LoadDialogTest, TypedTextsTouchedFieldsAndCancel) {
  frmMainLoadEntry& d = load();
  d.Display();
  // A touch clears a field and makes it the active one.
  QTest::mouseClick(d.txtStockLen, Qt::LeftButton);
  keys(&d, "12.5.3");  // a second point is not refused here
  QTest::mouseClick(d.txtTrim, Qt::LeftButton);
  EXPECT_EQ(d.ActiveField(), 1);
  keys(&d, "0.5");
  click(&d, "cmdBackSpace");
  keys(&d, "5");
  offsetsScreen().setActiveOffsetForTests(1);
  click(&d, "cmdGo");
  EXPECT_EQ(sent(), "v1=45084\r");  // (12.5 + 1 - 0.5) x 3468
  EXPECT_EQ(registry("StockLen"), "12.5.3");
  EXPECT_EQ(registry("Trim"), "0.5");

  // Both fields emptied: the target is the offset alone, and the empty texts are saved.
  d.Display();
  EXPECT_EQ(d.txtStockLen->text(), "12.5.3");
  QTest::mouseClick(d.txtStockLen, Qt::LeftButton);
  QTest::mouseClick(d.txtTrim, Qt::LeftButton);
  click(&d, "cmdGo");
  EXPECT_EQ(sent(), "v1=3468\r");
  EXPECT_EQ(registry("StockLen"), "");

  // Cancel after typing: nothing sent or saved, the next showing offers the saved texts.
  SaveSetting("C:\\Data", "Settings", "StockLen", "144");  // as the batch screen leaves it
  d.Display();
  EXPECT_EQ(d.txtStockLen->text(), "144");
  keys(&d, "9");
  click(&d, "cmdCancel");
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(registry("StockLen"), "144");
  EXPECT_FALSE(d.Visible());
}

// ---- The exit dialog ----

class ExitDialogTest : public PresetsTest {
 protected:
  frmExit& exitDialog() { return station->exitDialog(); }
  std::filesystem::path configFile() { return home() / "C" / "Data" / "Config.ini"; }
};

TEST_F(ExitDialogTest, TheCloseBoxAsksAndNoKeepsRunning) {
  EXPECT_FALSE(station->parentForm().closeFrom(ui::vbFormControlMenu));
  ASSERT_TRUE(exitDialog().Visible());
  EXPECT_EQ(exitDialog().windowTitle(), "CONFIRM EXIT");
  click(&exitDialog(), "cmdNO");
  EXPECT_FALSE(exitDialog().Visible());
  EXPECT_EQ(endProgramCalls, 0);
  EXPECT_TRUE(station->parentForm().isVisible());
  EXPECT_EQ(sent(), "");
}

TEST_F(ExitDialogTest, YesSavesConfigWhenTheCutListWasInitialisedAndThePlacement) {
  struct Case {
    bool cutQueueInitialized;
    bool minimised;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    TearDown();
    SetUp();
    endProgramCalls = 0;
    std::filesystem::remove(configFile());
    // As the start-up placed it: its close saves the placement again.
    station->parentForm().LoadWindowPlacement();
    SaveSetting("C:\\Data", "Settings", "MainLeft", "untouched");
    station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().setFlagsForTests(c.cutQueueInitialized, false, false);
    if (c.minimised) station->parentForm().setWindowStateVb(ui::vbMinimized);
    exitDialog().Display();
    click(&exitDialog(), "cmdYES");
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(std::filesystem::exists(configFile()), c.cutQueueInitialized);
    EXPECT_EQ(GetSetting("C:\\Data", "Settings", "MainLeft") == "untouched", c.minimised);
    EXPECT_EQ(sent(), "");
    EXPECT_FALSE(exitDialog().Visible());
  }
}

TEST_F(ExitDialogTest, LimitButtonsFollowTheHomeSideMoveFirstAndLeave) {
  struct Case {
    bool invert;
    int index;
    const char* left;
    const char* right;
    const char* bytes;
  };
  const Case cases[] = {
      // Limits 2 in and 100 in, 3468 counts per inch.
      {false, 0, "MOVE TO LOW LIMT AND EXIT", "MOVE TO HIGH LIMT AND EXIT", "v1=6936\r"},
      {false, 1, "MOVE TO LOW LIMT AND EXIT", "MOVE TO HIGH LIMT AND EXIT", "v1=346800\r"},
      {true, 0, "MOVE TO HIGH LIMT AND EXIT", "MOVE TO LOW LIMT AND EXIT", "v1=346800\r"},
      {true, 1, "MOVE TO HIGH LIMT AND EXIT", "MOVE TO LOW LIMT AND EXIT", "v1=6936\r"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    endProgramCalls = 0;
    settings().setLoLimit(0, 2);
    settings().setHiLimit(0, 100);
    settings().setInvertDirection(0, c.invert);
    offsetsScreen().setActiveOffsetForTests(5);  // no offset enters a limit move
    exitDialog().Display();
    EXPECT_EQ(caption(&exitDialog(), "cmdMoveExit_0"), c.left);
    EXPECT_EQ(caption(&exitDialog(), "cmdMoveExit_1"), c.right);
    cancelled = 0;
    click(&exitDialog(), ui::arrayName("cmdMoveExit", c.index));
    EXPECT_EQ(sent(), c.bytes) << c.invert << c.index;
    EXPECT_EQ(endProgramCalls, 1);
    EXPECT_EQ(cancelled, 1);  // every run is stopped before the move
  }
}

// A stop that may not move is left where it stands: while the E-stop is held (the pendant's, or
// its screen standing for the PLC's) or before it is homed, either limit's button leaves as YES
// does, the drive told nothing and no run stopped for it.
TEST_F(ExitDialogTest, ALimitExitMovesNothingWhileTheEStopIsHeldOrBeforeHoming) {
  struct Case {
    const char* name;
    std::function<void()> hold;
  };
  const Case cases[] = {
      {"the pendant's E-stop held",
       [this] { station->parentForm().pendant().setEStopActiveForTests(true); }},
      {"the E-stop screen standing", [this] { apis().driveReports->DisplayEStop(); }},
      {"not homed", [this] { startUp().StopHomed = false; }},
  };
  for (const Case& c : cases) {
    for (int index : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + ", button " + std::to_string(index));
      TearDown();
      SetUp();
      endProgramCalls = 0;
      settings().setLoLimit(0, 2);
      settings().setHiLimit(0, 100);
      c.hold();
      sent();
      cancelled = 0;
      exitDialog().Display();
      click(&exitDialog(), ui::arrayName("cmdMoveExit", index));
      EXPECT_EQ(sent(), "");
      EXPECT_EQ(endProgramCalls, 1);
      EXPECT_EQ(cancelled, 0);
    }
  }
}

TEST_F(ExitDialogTest, ClearRunScreenFlagsStartsANewQueueAndClearsTheRunFlags) {
  int queues = 0;
  station->hooks().initMessageQueue = [&queues] { ++queues; };
  station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().setFlagsForTests(true, true, true);
  station->ClearRunScreenFlags();
  EXPECT_EQ(queues, 1);
  EXPECT_FALSE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().AutoRunActive());
  EXPECT_FALSE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().OwnsRedButton());
  EXPECT_TRUE(station->screens().get<cutlist_run::frmMainCQ>(screen::frmMainCQ)->run().Initialized());  // set once by the cut-list screen, kept
}

// ---- How they look on the station's 1024 x 768 touch screen ----

TEST_F(PresetsTest, PresetPageAndEntryDialogLookRightOnA1024By768Screen) {
  ui::setGeometryTw(&station->parentForm(), {0, 0, 1024 * 15, 768 * 15});
  station->parentForm().setWindowTitle("Standard PC Positioning Software v1.0.00");
  PresetTables& t = station->presets();
  t.PresetPageName[1] = "Doors";
  for (int k = 1; k <= 20; ++k) {
    t.PresetLabels[1][k] = "Rail " + std::to_string(k);
    t.PresetPositions[1][k] = std::to_string(10 + k) + ".375";
  }
  page(1).Display();
  station->RefreshPositionDisplays();
  QCoreApplication::processEvents();
  for (QWidget* w : page(1).findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) {
      EXPECT_TRUE(page(1).rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  screenshot(&station->parentForm(), "tsst_frmPresets1.png");
  station->SetSpanish();
  QCoreApplication::processEvents();
  screenshot(&station->parentForm(), "tsst_frmPresets1_spanish.png");
  station->SetEnglish();
  click(&page(1), "Command7");
  screenshot(&station->parentForm(), "tsst_frmPresets1_setmode.png");
  frmEntry& e = entry();
  e.Prepare("Please enter the actual Position for the button.", true);
  e.Display();
  QTest::keyClicks(e.txtButtonLabel, "Rail 21");
  click(&e, "cmdEnter");
  keys(&e, "25.375");
  screenshot(&e, "tsst_frmEntry.png");
  click(&e, "cmdCancel");
  station->screens().get<frmMainLoadEntry>("frmMainLoadEntry")->Display();
  screenshot(&station->parentForm(), "tsst_frmMainLoadEntry.png");
  station->exitDialog().Display();
  screenshot(&station->exitDialog(), "tsst_frmExit.png");
}

}  // namespace
}  // namespace tsst::test
