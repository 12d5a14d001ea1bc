#include "config/ui/form_resize.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLayout>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <cmath>

#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/vb/vb.h"

namespace tsst {

namespace {

constexpr const char* kTag = "Tag";

QHeaderView* columnHeader(QWidget* w) {
  if (auto* t = qobject_cast<QTableView*>(w)) return t->horizontalHeader();
  if (auto* t = qobject_cast<QTreeView*>(w)) return t->header();
  return nullptr;
}

QString num(double v) { return QString::fromStdString(vb::CStr(v)); }

// One recorded value, or nothing when the part is missing or not a number (that step is
// then skipped, as every step of the scaling ignores its own failure).
bool part(const QStringList& parts, int i, double& out) {
  if (i >= parts.size()) return false;
  const std::string s = parts[i].toStdString();
  if (!vb::IsNumeric(s)) return false;
  out = vb::CDbl(s);
  return true;
}

// A part of a compound widget (a table's viewport, a combo box's list) is not a control, nor
// is a widget whose place a layout decides (the pages of a tab control).
bool isControl(const QWidget* w, const QWidget* screen) {
  if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) return false;
  if (w->isWindow()) return false;
  const QWidget* parent = w->parentWidget();
  if (parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0)
    return false;
  for (const QWidget* p = parent; p && p != screen; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return false;
  return true;
}

}  // namespace

QString controlTag(const QWidget* w) { return w->property(kTag).toString(); }
void setControlTag(QWidget* w, const QString& tag) { w->setProperty(kTag, tag); }

clsFormResize::~clsFormResize() { setFormx(nullptr); }

void clsFormResize::setFormx(ui::Screen* screen) {
  for (auto& c : links_) QObject::disconnect(c);
  links_.clear();
  formx_ = screen;
  if (!screen) return;
  links_.push_back(QObject::connect(screen, &ui::Screen::loaded, [this] { Form_Load(); }));
  links_.push_back(QObject::connect(screen, &ui::Screen::resized, [this] { Form_Resize(); }));
}

std::vector<QWidget*> clsFormResize::controlsOf(const ui::Screen& screen) {
  std::vector<QWidget*> out;
  for (QWidget* w : screen.findChildren<QWidget*>())
    if (isControl(w, &screen)) out.push_back(w);
  return out;
}

void clsFormResize::Form_Load() {
  if (!formx_) return;
  recordedWidth_ = static_cast<int16_t>(std::lround(formx_->ScaleWidth()));
  recordedHeight_ = static_cast<int16_t>(std::lround(formx_->ScaleHeight()));
  for (QWidget* w : controlsOf(*formx_)) {
    const ui::TwRect r = ui::geometryTw(w);
    QString tag = num(r.left) + " " + num(r.top) + " " + num(r.width) + " " + num(r.height) + " ";
    tag += num(w->font().pointSizeF());
    if (QHeaderView* h = columnHeader(w))
      for (int c = 0; c < h->count(); ++c) tag += " " + num(ui::pxToTwips(h->sectionSize(c)));
    setControlTag(w, tag);
  }
}

void clsFormResize::Form_Resize() {
  if (!formx_) return;
  const int state = formx_->WindowState();
  if (state != ui::vbMinimized && lastWindowState_ != ui::vbMinimized) scale();
  lastWindowState_ = static_cast<int16_t>(state);
}

void clsFormResize::scale() {
  if (recordedWidth_ == 0 || recordedHeight_ == 0) return;
  const double rw = formx_->ScaleWidth() / recordedWidth_;
  const double rh = formx_->ScaleHeight() / recordedHeight_;
  const double rf = rw >= rh ? rh : rw;
  // Drawing waits until every control has its new place, so the screen never shows a half
  // scaled layout.
  formx_->setUpdatesEnabled(false);
  for (QWidget* w : controlsOf(*formx_)) {
    const QStringList parts = controlTag(w).split(' ');
    double l, t, wd, ht, f;
    ui::TwRect r = ui::geometryTw(w);
    if (part(parts, 0, l)) r.left = l * rw;
    if (part(parts, 1, t)) r.top = t * rh;
    if (part(parts, 2, wd)) r.width = wd * rw;
    if (part(parts, 3, ht)) r.height = ht * rh;
    // A control parked far to the left by a tab control keeps its parking offset unscaled.
    if (r.left < 0) r.left = r.left + 75000 * rw - 75000;
    ui::setGeometryTw(w, r);
    if (part(parts, 4, f) && f * rf > 0) ui::setFontSize(w, f * rf);
    // A caption shrunk to fit its control (a longer one in the other language) still fits.
    ui::refitCaption(w);
    if (QHeaderView* h = columnHeader(w)) {
      for (int i = 5; i < parts.size(); ++i) {
        double cw;
        if (part(parts, i, cw) && i - 5 < h->count())
          h->resizeSection(i - 5, ui::twipsToPx(cw * rw));
      }
    }
  }
  formx_->setUpdatesEnabled(true);
}

}  // namespace tsst
