#include "tests/support/ui_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

namespace tsst::test {

void click(QWidget* root, const QString& name) {
  auto* b = root->findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name.toStdString();
  ASSERT_TRUE(b->isEnabled()) << name.toStdString();
  QTest::mouseClick(b, Qt::LeftButton);
}

void choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  // An editable box opens its list by its arrow; a click on its text only places the cursor.
  if (combo->isEditable())
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
  else
    QTest::mouseClick(combo, Qt::LeftButton);
  QApplication::processEvents();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(view->isVisible());
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::keyClick(view, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(combo->currentText(), text);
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
