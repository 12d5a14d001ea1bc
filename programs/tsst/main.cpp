// The operator station.
#include <QApplication>
#include <QMainWindow>

#include "config/runtime_folders.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tsst::EnsureProfileDiagramFolder();
  bool manualParts = false;
  tsst::CheckRunTimeFolders(manualParts);
  QMainWindow frame;
  frame.setWindowTitle("Standard PC Positioning Software");
  frame.resize(1024, 768);
  frame.show();
  return app.exec();
}
