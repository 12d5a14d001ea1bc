#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <map>

#include "platform/ui/command_button.h"
#include "platform/ui/fonts.h"
#include "platform/vb/vb.h"

namespace tsst::ui {

namespace {

constexpr const char* kBack = "tsstBackColor";
constexpr const char* kFore = "tsstForeColor";
// A fitted caption's font: the size it was designed in and the size the fit gave it.
constexpr const char* kDesignSize = "tsstDesignPointSize";
constexpr const char* kFittedSize = "tsstFittedPointSize";

QString css(const QColor& c) { return c.name(QColor::HexRgb); }

// Buttons take their colours through a style sheet, so that every widget style shows them;
// everything else (screens, labels, frames, shapes) through its palette.
void applyColours(QWidget* w) {
  const QVariant b = w->property(kBack), f = w->property(kFore);
  const bool hasBack = b.isValid() && !(b.toUInt() & 0x80000000u);
  const bool hasFore = f.isValid() && !(f.toUInt() & 0x80000000u);
  if (qobject_cast<QPushButton*>(w)) {
    QString rules;
    if (hasBack) rules += "background-color: " + css(vbColor(b.toUInt())) + ";";
    if (hasFore) rules += "color: " + css(vbColor(f.toUInt())) + ";";
    QString sheet;
    if (hasBack) {
      // A disabled button's text is a darker shade of its own colour, so that it stays
      // readable on any back colour (a fixed grey vanished on grey buttons).
      const QColor c = vbColor(b.toUInt());
      sheet = "QPushButton{" + rules + "border: 3px outset " + css(c.lighter(130)) +
              "; border-radius: 2px;} QPushButton:pressed{border-style: inset;}"
              " QPushButton:disabled{color: " + css(c.darker(250)) + ";}";
    } else if (hasFore) {
      sheet = "QPushButton{" + rules + "}";
    }
    w->setStyleSheet(sheet);
    return;
  }
  QPalette p;  // only the roles set here; the rest follow the parent
  // A check box's box and an option button's circle are drawn in the base and text colours:
  // they stay white with a black mark whatever the control's or its screen's colours, so that
  // a ticked one tells from an unticked one on a dark screen as on any other.
  const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
  if (indicator) {
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
  }
  if (hasBack) {
    p.setColor(QPalette::Window, vbColor(b.toUInt()));
    if (!indicator) p.setColor(QPalette::Base, vbColor(b.toUInt()));
  }
  if (hasFore) {
    p.setColor(QPalette::WindowText, vbColor(f.toUInt()));
    if (!indicator) p.setColor(QPalette::Text, vbColor(f.toUInt()));
  }
  w->setPalette(p);
  // Check boxes and option buttons fill with the button role by default: their back colour
  // is the window colour set here, as on every other control.
  if (qobject_cast<QAbstractButton*>(w)) w->setBackgroundRole(QPalette::Window);
  w->setAutoFillBackground(hasBack);
}

// A check box or option button that takes a press anywhere on it, as a Windows one does, not
// only on its box and caption: a short caption in a wide control leaves the rest of it pressable.
template <class Box>
class WholeBox : public Box {
 public:
  using Box::Box;

 protected:
  bool hitButton(const QPoint& at) const override { return this->rect().contains(at); }
};

void place(QWidget* w, const QString& name, const TwRect& r) {
  w->setObjectName(name);
  setGeometryTw(w, r);
}

}  // namespace

QColor vbColor(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

uint32_t vbColorOf(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

void setBackColor(QWidget* w, uint32_t bgr) {
  w->setProperty(kBack, bgr);
  applyColours(w);
}
void setForeColor(QWidget* w, uint32_t bgr) {
  w->setProperty(kFore, bgr);
  applyColours(w);
}
uint32_t backColor(const QWidget* w) {
  const QVariant v = w->property(kBack);
  return v.isValid() ? v.toUInt() : vbButtonFace;
}
uint32_t foreColor(const QWidget* w) {
  const QVariant v = w->property(kFore);
  return v.isValid() ? v.toUInt() : 0x80000012u;  // the button text colour
}

void setFont(QWidget* w, const QString& family, double sizePt, bool bold, bool italic) {
  QFont f = w->font();
  f.setFamily(screenFamily(family));
  if (sizePt > 0) f.setPointSizeF(sizePt);
  f.setBold(bold);
  f.setItalic(italic);
  w->setFont(f);
}

void setFontSize(QWidget* w, double sizePt) {
  if (sizePt <= 0) return;
  QFont f = w->font();
  f.setPointSizeF(sizePt);
  w->setFont(f);
}

double fontSize(const QWidget* w) { return w->font().pointSizeF(); }

void setCaption(QWidget* w, const QString& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(text);
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(text);
  else
    w->setWindowTitle(text);
}

QString caption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return w->windowTitle();
}

namespace {

// A button keeps its caption this many pixels off each side, about where a Windows button's text
// stops.
constexpr int kButtonAir = 4;

// Whether a caption shows whole in a control's room in that font, laid out as the control lays
// it.
bool showsWhole(const QWidget* w, const QString& text, const QFont& font, const QRect& room) {
  QString laid = text;
  int flags = Qt::AlignCenter;
  if (qobject_cast<const QAbstractButton*>(w)) flags |= Qt::TextShowMnemonic;
  if (qobject_cast<const CommandButton*>(w)) {
    laid = breakAtSpaces(text, font, room.width());
  } else {
    laid.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    if (auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) flags |= Qt::TextWordWrap;
  }
  const QRect need = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), room.size()), flags, laid);
  return need.width() <= room.width() && need.height() <= room.height();
}

}  // namespace

void fitCaption(QWidget* w) {
  if (!w) return;
  // The design size is the font the control had before its first fit, or the one someone else
  // (a proportional resize) gave it since.
  const double design = designedFontSize(w);
  w->setProperty(kDesignSize, design);
  const QString text = caption(w);
  const QRect room = captionRoom(w);
  if (room.width() <= 0 || text.isEmpty()) return;
  QFont f = w->font();
  for (double pt = design; pt >= 6; pt -= 0.5) {
    f.setPointSizeF(pt);
    if (showsWhole(w, text, f, room)) break;
  }
  w->setFont(f);
  w->setProperty(kFittedSize, f.pointSizeF());
}

void refitCaption(QWidget* w) {
  if (w && w->property(kDesignSize).isValid()) fitCaption(w);
}

double designedFontSize(const QWidget* w) {
  const QVariant design = w->property(kDesignSize);
  const QVariant fitted = w->property(kFittedSize);
  const double now = w->font().pointSizeF();
  return design.isValid() && fitted.isValid() && fitted.toDouble() == now ? design.toDouble() : now;
}

QRect captionRoom(const QWidget* w) {
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QRect inside = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    return inside & b->rect().adjusted(kButtonAir, 0, -kButtonAir, 0);
  }
  const QRect inside = w->contentsRect();
  if (auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) {
    const int m = l->margin();
    return inside.adjusted(m, m, -m, -m);
  }
  const int margin = qobject_cast<const QAbstractButton*>(w) ? 10 : 2;
  return QRect(margin, inside.y(), w->width() - 2 * margin, inside.height());
}

QString breakAtSpaces(const QString& text, const QFont& font, int width) {
  const QFontMetrics m(font);
  auto wide = [&](const QString& s) { return m.size(Qt::TextShowMnemonic, s).width(); };
  QStringList lines;
  for (const QString& line : text.split(QRegularExpression("\\r\\n|\\r|\\n"))) {
    if (wide(line) <= width) {
      lines << line;
      continue;
    }
    QString current;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
      const QString joined = current.isEmpty() ? word : current + ' ' + word;
      if (current.isEmpty() || wide(joined) <= width) {
        current = joined;
      } else {
        lines << current;
        current = word;
      }
    }
    lines << current;
  }
  return lines.join('\n');
}

QString shownCaption(const QWidget* w) {
  if (auto* b = qobject_cast<const CommandButton*>(w)) return b->shownCaption();
  return caption(w);
}

QString arrayName(const QString& name, int index) { return name + "_" + QString::number(index); }

QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption,
                       const TwRect& r) {
  auto* b = new CommandButton(caption, parent);
  b->setFocusPolicy(Qt::NoFocus);  // touch keys must not take the caret from the entry fields
  place(b, name, r);
  return b;
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const TwRect& r,
                 Align align) {
  auto* l = new QLabel(caption, parent);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  const Qt::Alignment h = align == Align::Centre  ? Qt::AlignHCenter
                          : align == Align::Right ? Qt::AlignRight
                                                  : Qt::AlignLeft;
  l->setAlignment(h | Qt::AlignTop);
  place(l, name, r);
  return l;
}

QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& caption, const TwRect& r) {
  auto* c = new WholeBox<QCheckBox>(caption, parent);
  place(c, name, r);
  applyColours(c);
  return c;
}

QRadioButton* addOption(QWidget* parent, const QString& name, const QString& caption,
                        const TwRect& r) {
  auto* o = new WholeBox<QRadioButton>(caption, parent);
  place(o, name, r);
  applyColours(o);
  return o;
}

QLineEdit* addTextBox(QWidget* parent, const QString& name, const QString& text, const TwRect& r) {
  auto* e = new QLineEdit(text, parent);
  place(e, name, r);
  return e;
}

QComboBox* addListCombo(QWidget* parent, const QString& name, const TwRect& r) {
  auto* c = new QComboBox(parent);
  c->setEditable(false);
  place(c, name, r);
  return c;
}

QComboBox* addEditCombo(QWidget* parent, const QString& name, const TwRect& r) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  // A typed text stays the box's text; it never becomes an entry of the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  place(c, name, r);
  return c;
}

void setComboText(QComboBox* box, const QString& text) {
  if (box->isEditable()) {
    const int at = box->findText(text, Qt::MatchExactly);
    if (at >= 0) box->setCurrentIndex(at);
    box->setEditText(text);
    return;
  }
  const int at = box->findText(text, Qt::MatchExactly);
  if (at < 0) throw vb::Error(383, "'Text' property is read-only");
  box->setCurrentIndex(at);
}

namespace {
// Selects a box's text when it takes the focus; a click that gave the focus would place the
// cursor afterwards, so its release selects again.
class SelectAllOnFocus : public QObject {
 public:
  explicit SelectAllOnFocus(QLineEdit* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      box_->selectAll();
      justFocused_ = true;
    } else if (e->type() == QEvent::MouseButtonRelease && justFocused_) {
      justFocused_ = false;
      box_->selectAll();
      return true;
    } else if (e->type() == QEvent::FocusOut) {
      justFocused_ = false;
    }
    return false;
  }

 private:
  QLineEdit* box_;
  bool justFocused_ = false;
};
}  // namespace

void selectAllOnFocus(QLineEdit* box) { box->installEventFilter(new SelectAllOnFocus(box)); }

QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& caption, const TwRect& r) {
  auto* g = new QGroupBox(caption, parent);
  place(g, name, r);
  return g;
}

QFrame* addShape(QWidget* parent, const QString& name, const TwRect& r, uint32_t fillBgr) {
  auto* s = new QFrame(parent);
  s->setFrameShape(QFrame::Box);
  place(s, name, r);
  setBackColor(s, fillBgr);
  return s;
}

std::vector<QWidget*> controlArray(const QWidget* owner, const QString& name) {
  std::map<int, QWidget*> byIndex;
  const QRegularExpression re("^" + QRegularExpression::escape(name) + "_(\\d+)$");
  for (QWidget* w : owner->findChildren<QWidget*>()) {
    const auto m = re.match(w->objectName());
    if (m.hasMatch()) byIndex.emplace(m.captured(1).toInt(), w);
  }
  std::vector<QWidget*> out;
  for (auto& [i, w] : byIndex) out.push_back(w);
  return out;
}

}  // namespace tsst::ui
