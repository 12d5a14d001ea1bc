#include "tests/support/station_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "config/settings.h"
#include "platform/fs/paths.h"
#include "tests/support/temp_home.h"

namespace tsst::test {

void StationTest::SetUp() { hooks.endProgram = [this] { ++endProgramCalls; }; }

void StationTest::TearDown() { station.reset(); }

Station& StationTest::build() {
  StationOptions o = ProductionOptions(hooks);
  o.screens = options.screens;
  auto wire = options.wireApis;
  o.wireApis = [this, wire](Station& s) {
    plc.settings = &s.settings();
    s.apis().plc = &plc;
    if (wire) wire(s);
  };
  station = std::make_unique<Station>(std::move(o));
  station->recordStandIns([this](const std::string& call) { calls.push_back(call); });
  return *station;
}

void StationTest::writeConfig(const std::string& text) {
  const auto dir = home() / "C" / "VadadevoruRunTimeFiles" / fs::programFolder().filename();
  writeText(dir / "Config.ini", text);
}

void click(QWidget* root, const QString& name) {
  auto* b = root->findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name.toStdString();
  ASSERT_TRUE(b->isEnabled()) << name.toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

std::string screenshot(QWidget* window, const std::string& file) {
  const QPixmap content = window->grab();
  const int bar = 28;
  QImage img(content.width(), content.height() + bar, QImage::Format_RGB32);
  img.fill(QColor(0x30, 0x50, 0x90));
  QPainter p(&img);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPointSize(11);
  p.setFont(f);
  p.drawText(QRect(8, 0, img.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
             window->windowTitle());
  p.drawPixmap(0, bar, content);
  p.end();
  const std::string path = "/tmp/" + file;
  img.save(QString::fromStdString(path));
  return path;
}

}  // namespace tsst::test
