// The Auto Calc screen's rules without a screen: AutoCalc.ini's keys, the frame captions and
// DEFINE's rule, and what a touch computes and sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini/ini.h"
#include "presets/auto_calc_ini.h"
#include "tests/support/temp_home.h"

namespace tsst::presets {
namespace {

TEST(AutoCalcIniFile, KeysCaptionsAndDefine) {
  const std::string path = (test::home() / "AutoCalc.ini").string();
  AutoCalcIni ini(path);
  EXPECT_EQ(ini.Preset(13).formula, "");  // no file: everything reads empty
  EXPECT_EQ(FormulaPresetKey(1, 1), 13);
  ASSERT_TRUE(ini.WritePreset(13, {"/p/a.jpg", "X*2", "Door"}));
  EXPECT_NE(test::readText(path).find("[AutoCalcPresets]\r\nImage13=/p/a.jpg\r\nFormula13=X*2\r\nLabel13=Door\r\n"),
            std::string::npos);
  const FormulaPreset p = ini.Preset(13);
  EXPECT_EQ(p.image + "|" + p.formula + "|" + p.label, "/p/a.jpg|X*2|Door");
  EXPECT_FALSE(ini.WritePreset(14, {"", "X\r\nFormula15=1", ""}));  // a value adding a key
  EXPECT_EQ(ini.Preset(15).formula, "");

  // Empty captions are written as the letters; set ones are kept.
  WriteIni("AutoCalcSettings", "Y_Label", "Width", path);
  EXPECT_EQ(ini.AxisLabel('X'), "X");
  EXPECT_EQ(ini.AxisLabel('Y'), "Width");
  EXPECT_EQ(ReadIni("AutoCalcSettings", "X_Label", path), "X");

  EXPECT_TRUE(ini.AllowEdit());
  EXPECT_EQ(ReadIni("AutoCalcSettings", "AllowEdit", path), "Yes");
  for (const char* v : {"yEs", "No", "Y"}) {
    WriteIni("AutoCalcSettings", "AllowEdit", v, path);
    EXPECT_EQ(ini.AllowEdit(), std::string(v) == "yEs") << v;
  }
}

TEST(AutoCalcRules, WhatATouchComputesAndSends) {
  struct Case {
    const char* formula;
    double offset;
    bool failed;
    const char* shown;
    const char* sent;  // "" for nothing
    bool enable;
  };
  // X = 25.125, Y = 15.75, Z = 1.25; 1000 drive units a display unit.
  for (const Case& c : std::vector<Case>{
           {"X*2", 0, false, "Part Length = 50.250", "50250.", false},
           {"X*2", 1.5, false, "Part Length = 50.250", "51750.", false},
           {"", 0.5, false, "Part Length = 0.000", "500.", true},
           {"X-Y-Z", 0, false, "Part Length = 8.125", "8125.", false},
           {"Y-X", 0, false, "Part Length = -9.375", "", true},
           {"IIF(X>Y, X, Y)/2", 0, false, "Part Length = 12.563", "12562.5", false},
           {"2X", 0, true, "Part Length = 0.000", "", true},
           {"X.5", 0, true, "Part Length = 0.000", "", true},
           {"X/(Y-15.75)", 0, true, "Part Length = 0.000", "", true},
           {"CreateObject(1)", 0, true, "Part Length = 0.000", "", true},
           {"-123.456", 0, true, "Part Length = 0.000", "", true},
           {"x", 0, false, "Part Length = 0.000", ".", true},  // lower case is Empty
       }) {
    const Calculation r = Calculate(c.formula, 25.125, 15.75, 1.25, c.offset, 1000);
    EXPECT_EQ(r.failed, c.failed) << c.formula;
    EXPECT_EQ(r.lengthText, c.shown) << c.formula;
    EXPECT_EQ(r.moveText, c.sent) << c.formula;
    EXPECT_EQ(r.enablePictures, c.enable) << c.formula;
  }
  EXPECT_EQ(AxisValueText(0), "0.000");
  EXPECT_EQ(AxisValueText(3.5), "3.500");
}

}  // namespace
}  // namespace tsst::presets
