/*
 * Tests the tree in a window that is really shown, because clicks are sent as mouse events to the
 * place where a node is drawn. Each test starts with a new window and an empty tree that knows one
 * picture, "item", and collects the keys NodeClick hands over in clicks_. The scale is fixed at 15
 * twips per pixel, so sizes do not depend on the screen.
 */
#include "platform/ui/tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/vb_error.h"

namespace tsst::ui {
namespace {

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTwipsPerPixel(15);
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 300);
    // 6000 by 4000 twips at 15 per pixel is 400 by 267 pixels, which fits the window.
    tree_ = addTree(window_.get(), "tvTest", {0, 0, 6000, 4000});
    QPixmap red(16, 16);
    red.fill(Qt::red);
    tree_->setImage("item", QIcon(red));
    tree_->NodeClick = [this](const QString& key) { clicks_.push_back(key.toStdString()); };
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    // The window deletes the tree as its child, so tree_ must not be used after this.
    window_.reset();
    setTwipsPerPixel(0);
  }
  void clickNode(Tree::Node node) {
    // Scrolled to first, as the click needs a rectangle inside the viewport.
    tree_->scrollToItem(node);
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, tree_->visualItemRect(node).center());
    QApplication::processEvents();
  }

  std::unique_ptr<QWidget> window_;
  Tree* tree_ = nullptr;
  std::vector<std::string> clicks_;
};

TEST_F(TreeTest, NodesKeepTheirOrderKeysAndPictures) {
  Tree::Node oak = tree_->AddRoot("", "Material(Oak)", "item");
  Tree::Node a = tree_->AddChild(oak, "K1", "Size(2x4)", "done");
  // No picture is set under "notdone": the node is added without an icon.
  tree_->AddChild(oak, "K2", "Size(2x6)", "notdone");
  tree_->AddRoot("", "Material(Oak)", "item");  // same text, no key: a node of its own
  // Two roots and two children: NodeCount covers both levels, topLevelItemCount the roots alone.
  EXPECT_EQ(tree_->NodeCount(), 4);
  EXPECT_EQ(tree_->topLevelItemCount(), 2);
  EXPECT_EQ(oak->child(1)->text(0), "Size(2x6)");
  EXPECT_EQ(tree_->NodeByKey("K1"), a);
  EXPECT_EQ(tree_->NodeByKey("K9"), nullptr);
  EXPECT_EQ(Tree::ImageOf(a), "done");
  EXPECT_FALSE(oak->icon(0).isNull());
  EXPECT_EQ(test::errorNumber([&] { tree_->AddRoot("K1", "again", "item"); }), 35602);
  tree_->Clear();
  EXPECT_EQ(tree_->NodeCount(), 0);
  EXPECT_EQ(tree_->NodeByKey("K1"), nullptr);
  tree_->AddRoot("K1", "again", "item");  // the key is free again
}

TEST_F(TreeTest, ClicksReportKeysAndTheSelectionShowsItsNode) {
  Tree::Node root = tree_->AddRoot("", "Material(Oak)", "item");
  Tree::Node leaf = tree_->AddChild(root, "K1", "Size(2x4)", "notdone");
  tree_->CollapseAll();
  EXPECT_FALSE(root->isExpanded());
  tree_->setSelectedItem(leaf);  // by code: its parent opens, no event
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(tree_->SelectedItem(), leaf);
  EXPECT_TRUE(clicks_.empty());
  clickNode(root);
  clickNode(leaf);
  // The root has no key and reports an empty one; the earlier selection by code added nothing.
  EXPECT_EQ(clicks_, (std::vector<std::string>{"", "K1"}));
  // The highlight stays when the tree loses the focus.
  EXPECT_EQ(tree_->palette().color(QPalette::Inactive, QPalette::Highlight),
            tree_->palette().color(QPalette::Active, QPalette::Highlight));
  tree_->CollapseAll();
  tree_->ExpandAll();
  EXPECT_TRUE(root->isExpanded());
}

}  // namespace
}  // namespace tsst::ui
