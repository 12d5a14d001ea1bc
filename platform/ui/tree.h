#pragma once
// The tree control of the station's screens: nodes in the order they are added, each with a
// text, an optional key (unique, found again through a hash) and a picture from the tree's
// image list. The operator cannot edit texts; the selected node stays highlighted when the tree
// loses the focus; lines, plus and minus buttons and pictures are drawn.
//
// Events: NodeClick(key) when the operator clicks a node (the key is empty for a node without
// one). Selecting by code raises nothing.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <functional>

#include "platform/ui/twips.h"

namespace tsst::ui {

class Tree : public QTreeWidget {
  Q_OBJECT
 public:
  using Node = QTreeWidgetItem*;

  explicit Tree(QWidget* parent = nullptr);

  // The image list: pictures by key ("done", "item").
  void setImage(const QString& key, const QIcon& picture) { images_[key] = picture; }

  // Removes every node.
  void Clear();
  // A node at the top level, or a child of parent (added last among its siblings). An empty
  // key adds a node without one; a key already in use raises station error 35602 "Key is not
  // unique in collection".
  Node AddRoot(const QString& key, const QString& text, const QString& image);
  Node AddChild(Node parent, const QString& key, const QString& text, const QString& image);

  int NodeCount() const { return count_; }
  // The node with that key, or null.
  Node NodeByKey(const QString& key) const { return keys_.value(key, nullptr); }
  static QString KeyOf(Node node);
  static QString ImageOf(Node node);

  // The selected node (null when none); selecting a node shows it (its parents expanded).
  Node SelectedItem() const;
  void setSelectedItem(Node node);

  void ExpandAll();
  void CollapseAll();

  std::function<void(const QString& key)> NodeClick;

 private:
  Node add(Node parent, const QString& key, const QString& text, const QString& image);
  QHash<QString, QIcon> images_;
  QHash<QString, Node> keys_;
  int count_ = 0;
};

// A tree placed at its design place (twips, within parent) and named.
Tree* addTree(QWidget* parent, const QString& name, const TwRect& r);

}  // namespace tsst::ui
