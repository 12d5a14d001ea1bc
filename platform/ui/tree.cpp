/*
 * Keeps a QTreeWidget and a hash from key to node in step. Both ways of adding a node end in add,
 * which stores the key and image name on the item itself, so KeyOf and ImageOf need no tree. The
 * hash holds plain pointers to items the widget owns, so an item deleted other than through Clear
 * would leave a dangling entry and a wrong count.
 */
#include "platform/ui/tree.h"

#include <QHeaderView>

#include "platform/vb/vb.h"

namespace tsst::ui {

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
}  // namespace

Tree::Tree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(true);  // plus and minus buttons, lines also between the roots
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);  // thousands of nodes lay out in one pass
  // The selected node keeps its highlight when the focus goes elsewhere.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
    if (NodeClick) NodeClick(KeyOf(item));
  });
}

void Tree::Clear() {
  // Deletes the items, so the hash must be emptied with them; images_ stays for the nodes added
  // next.
  clear();
  keys_.clear();
  count_ = 0;
}

Tree::Node Tree::AddRoot(const QString& key, const QString& text, const QString& image) {
  return add(nullptr, key, text, image);
}

Tree::Node Tree::AddChild(Node parent, const QString& key, const QString& text,
                          const QString& image) {
  if (!parent) throw vb::invalidArgumentError("Tree");
  return add(parent, key, text, image);
}

Tree::Node Tree::add(Node parent, const QString& key, const QString& text, const QString& image) {
  // Checked before the item is made, so a refused key leaves tree, hash and count as they were.
  if (!key.isEmpty() && keys_.contains(key))
    throw vb::Error(35602, "Key is not unique in collection", "Tree");
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
  node->setText(0, text);
  node->setData(0, kKeyRole, key);
  node->setData(0, kImageRole, image);
  // Looked up once: a picture set later does not reach this node. An unknown name gives no icon,
  // yet ImageOf still returns it.
  if (auto it = images_.find(image); it != images_.end()) node->setIcon(0, *it);
  if (!parent) addTopLevelItem(node);
  if (!key.isEmpty()) keys_.insert(key, node);
  ++count_;
  return node;
}

QString Tree::KeyOf(Node node) { return node ? node->data(0, kKeyRole).toString() : QString(); }
QString Tree::ImageOf(Node node) { return node ? node->data(0, kImageRole).toString() : QString(); }

Tree::Node Tree::SelectedItem() const {
  const auto items = selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

void Tree::setSelectedItem(Node node) {
  if (!node) {
    // Drops the selection only; the widget's current item stays.
    clearSelection();
    return;
  }
  for (Node p = node->parent(); p; p = p->parent()) p->setExpanded(true);
  // With single selection, making the item current also selects it; itemClicked is not emitted, so
  // NodeClick stays silent.
  setCurrentItem(node);
  scrollToItem(node);
}

void Tree::ExpandAll() { expandAll(); }
void Tree::CollapseAll() { collapseAll(); }

Tree* addTree(QWidget* parent, const QString& name, const TwRect& r) {
  auto* t = new Tree(parent);
  t->setObjectName(name);
  setGeometryTw(t, r);
  return t;
}

}  // namespace tsst::ui
