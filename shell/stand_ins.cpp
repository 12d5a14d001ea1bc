#include "shell/stand_ins.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <cmath>

#include "config/services.h"
#include "platform/ui/controls.h"
#include "platform/vb/vb.h"
#include "shell/frm_home.h"
#include "shell/station.h"

namespace tsst {

namespace {

constexpr uint32_t kLampGreen = 0x00FF00;
constexpr uint32_t kLampGrey = 0x404040;

// A control's own Visible property (set by show and hide), whatever its screen shows.
bool controlShown(QWidget* w) { return w && !w->isHidden(); }

// A missing control, or one that is not a check box, counts as unchecked, because the cast yields
// null for both.
bool checked(QWidget* w) {
  auto* c = qobject_cast<QCheckBox*>(w);
  return c && c->isChecked();
}

// The placeholder screen a stand-in keeps its state on.
struct OnScreen {
  Station& station;
  const char* name;
  // Looked up on each call and not stored, so a screen installed later under the same name is
  // found and no pointer to a destroyed one is kept.
  ui::Screen* screen() const { return station.screens().find(name); }
  QWidget* control(const char* c) const {
    ui::Screen* s = screen();
    return s ? s->control(c) : nullptr;
  }
};

class CutListRunStandIn : public CutListRunApi {
 public:
  explicit CutListRunStandIn(Station& s) : s_(s) {}
  // Only the first call stops the tmrGrid timer; CutQueueInitialized makes later calls skip that.
  // The run flags are set even when there is no frmMainCQ to show.
  void DisplayForm() override {
    note("frmMainCQ.DisplayForm");
    auto& st = s_.state();
    ui::Screen* cq = s_.screens().find("frmMainCQ");
    if (!st.CutQueueInitialized) {
      if (cq)
        if (Timer* grid = cq->timer("tmrGrid")) grid->setEnabled(false);
      st.CutQueueInitialized = true;
    }
    if (cq) cq->Display();
    st.AutoRunActive = true;
    st.CutListOwnsRedButton = true;
  }

 private:
  Station& s_;
};

class OffsetsStandIn : public OffsetsApi {
 public:
  explicit OffsetsStandIn(Station& s) : s_(s) {}
  // Changes only the shared ActiveOffset; no control of the offsets screen is touched.
  void ResetOffsetToZero() override {
    note("frmNewOffsets.ResetOffsetToZero");
    s_.state().ActiveOffset = 0;
  }
  void Display() override {
    note("frmNewOffsets.Display");
    s_.DisplayScreen("frmNewOffsets");
  }

 private:
  Station& s_;
};

class WorkOrdersStandIn : public WorkOrdersApi {
 public:
  explicit WorkOrdersStandIn(Station& s) : wo_{s, "frmWorkOrder"}, batch_{s, "frmBatchScreen"} {}
  // Puts the work order screen back to idle. Clearing chkAuto also makes AutoRun return false from
  // here on. chkSaw is both cleared and enabled, and cmdCancel is the one button left disabled.
  // The note is made first, so the call is recorded even without a screen.
  void Cancel() override {
    note("frmWorkOrder.cmdCancel_Click");
    ui::Screen* w = wo_.screen();
    if (!w) return;
    // Only the controls other screens know by name; sends nothing.
    for (const char* n : {"chkAuto", "chkSaw"})
      if (auto* c = w->control<QCheckBox>(n)) c->setChecked(false);
    for (const char* n : {"cmdOpenWorkOrder", "cmdMainScreen", "cmdPreviousLine", "cmdNextLine",
                          "cmdMoveToPosition", "chkSaw", "cmdOffset", "cmdGo", "cmdLoad"})
      if (QWidget* c = w->control(n)) c->setEnabled(true);
    if (QWidget* c = w->control("cmdCancel")) c->setEnabled(false);
    if (QWidget* c = w->control("lblSawCycled")) c->hide();
  }
  bool AutoRun() override { return checked(wo_.control("chkAuto")); }
  void ShowSawCycledNotice(bool shown) override {
    if (QWidget* l = wo_.control("lblSawCycled")) l->setVisible(shown);
  }
  void EnableGo() override {
    if (QWidget* go = wo_.control("cmdGo")) go->setEnabled(true);
  }
  // Without the label the base class's default answers, so callers get a text either way;
  // BatchEndTrimCut does the same.
  std::string BatchTrimCut() override {
    QWidget* l = batch_.control("lblTrimCut");
    return l ? ui::caption(l).toStdString() : WorkOrdersApi::BatchTrimCut();
  }
  std::string BatchEndTrimCut() override {
    QWidget* l = batch_.control("lblEndTrimCut");
    return l ? ui::caption(l).toStdString() : WorkOrdersApi::BatchEndTrimCut();
  }

 private:
  OnScreen wo_;
  OnScreen batch_;
};

class PusherStandIn : public PusherRunApi {
 public:
  explicit PusherStandIn(Station& s) : run_{s, "frmPusherBoardRun"}, auto_{s, "frmAutoPusher"} {}
  // True only while chkNext is shown and checked, cmdManualOp is not shown, and the button carries
  // one of two captions. The captions are compared exactly, with their blanks and line break, so
  // rewording the button turns the answer to false. Shown means the control's own property, so the
  // answer does not depend on the screen being open.
  bool WaitingForSawCycle() override {
    QWidget* next = run_.control("chkNext");
    const QString saw = ui::caption(run_.control("cmdSawComplete"));
    return controlShown(next) && checked(next) && !controlShown(run_.control("cmdManualOp")) &&
           (saw == " Saw Done \r\n Move to Next " || saw == " Saw Done ");
  }
  // The button serves as a message here: it is made visible but disabled, so it cannot be pressed
  // while it carries this caption.
  void ShowActivatingLoader() override {
    QWidget* finish = run_.control("cmdFinishStick");
    if (!finish) return;
    finish->setVisible(true);
    finish->setEnabled(false);
    ui::setCaption(finish, "Activating Loader...");
  }
  double AutoPusherTrim() override { return number("txtTrim"); }
  // A load position of 100 with an overall text of 96 gives 4. A missing box counts as 0, so
  // without txtOAL the result is the load position itself.
  double AutoPusherLoadOffset() override { return number("txtLoadPos") - number("txtOAL"); }

 private:
  // Val reads the number a text starts with, so an empty box or plain words give 0 and not an
  // error.
  double number(const char* box) {
    auto* t = qobject_cast<QLineEdit*>(auto_.control(box));
    return t ? vb::Val(t->text().toStdString()) : 0;
  }
  OnScreen run_;
  OnScreen auto_;
};

class SetupStandIn : public SetupApi {
 public:
  explicit SetupStandIn(Station& s)
      : station_(s), test_{s, "frmJoystickTest"}, setup_{s, "frmSetup"} {}
  void EnableLoaderButtons() override {
    note("EnableLoaderButtons");
    for (const OnScreen* on : {&test_, &setup_}) {
      ui::Screen* screen = on->screen();
      // A screen that is not showing keeps its button as it was.
      if (screen && screen->Visible())
        if (QWidget* loader = screen->control("cmdLoader")) loader->setEnabled(true);
    }
  }
  // Both flags change before the screen shows, so anything that runs during its display already
  // sees that setup is needed and that no homing is requested.
  void DisplayMDEncoder() override {
    note("frmMDEncoder.Display");
    station_.state().DriveSetupNeeded = true;
    station_.state().HomeRequested = false;
    station_.DisplayScreen("frmMDEncoder");
  }
  void ShowAnalog(double value) override {
    ui::Screen* t = test_.screen();
    if (!t) return;
    const float single = static_cast<float>(value);
    // A value beyond the single-precision range or outside the bar's range leaves the bar as
    // it is; the label shows the value as reported either way.
    if (std::isfinite(single)) {
      // The cast drops the fraction: on a bar that reaches 100, a value of 72.9 sets 72 while the
      // label still shows 72.9.
      if (auto* bar = t->control<QProgressBar>("ProgressBar1")) {
        if (single >= bar->minimum() && single <= bar->maximum())
          bar->setValue(static_cast<int>(single));
      } else if (auto* w = t->control("ProgressBar1")) {
        // When ProgressBar1 is some other kind of widget, the value is kept as a property, with
        // its fraction and without a range check.
        w->setProperty("Value", static_cast<double>(single));
      }
    }
    if (auto* label = t->control("Label1"))
      ui::setCaption(label, QString::fromStdString("Analog Position = " + vb::CStr(value)));
  }
  // Only exactly 1 lights a lamp; 0, 2 or a fraction turns it grey. The first value drives Shape1
  // and the second Shape6.
  void ShowInputs(double a, double b) override {
    if (auto* w = test_.control("Shape1")) ui::setBackColor(w, a == 1 ? kLampGreen : kLampGrey);
    if (auto* w = test_.control("Shape6")) ui::setBackColor(w, b == 1 ? kLampGreen : kLampGrey);
  }
  void SetPendantTestLamp(int shape, bool lit) override {
    note("frmJoystickTest.Shape" + std::to_string(shape) + (lit ? ":green" : ":grey"));
    // The number picks the control, so 3 means "Shape3". The temporary string lives until the call
    // returns, which keeps c_str valid.
    if (auto* w = test_.control(("Shape" + std::to_string(shape)).c_str()))
      ui::setBackColor(w, lit ? kLampGreen : kLampGrey);
  }
  void DisplayMLEncoder() override {
    note("frmMLEncoder.Display");
    station_.DisplayScreen("frmMLEncoder");
  }

 private:
  Station& station_;
  OnScreen test_;
  OnScreen setup_;
};

// The auxiliary serial devices before they are built: a configured device never answers, and
// a bin-light array reports on the home screen's button that its port could not be opened.
class AuxDevicesStandIn : public AuxDevicesApi {
 public:
  explicit AuxDevicesStandIn(Station& s) : station_(s) {}
  // The array number goes only into the note; the result is false whichever array is asked for.
  bool TalArrayInitialize(int array) override {
    note("frmTalArray.Initialize" + std::to_string(array));
    if (QWidget* b = station_.home().control("cmdTalArray"))
      ui::setCaption(b, ui::caption(b) + " - COULD NOT OPEN PORT");
    return false;
  }

 private:
  Station& station_;
};

}  // namespace

struct PlaceholderStandIns::Impl {
  explicit Impl(Station& s)
      : cutListRun(s), offsets(s), workOrders(s), pusher(s), setup(s), devices(s) {}
  CutListRunStandIn cutListRun;
  OffsetsStandIn offsets;
  WorkOrdersStandIn workOrders;
  PusherStandIn pusher;
  SetupStandIn setup;
  AuxDevicesStandIn devices;
};

PlaceholderStandIns::PlaceholderStandIns(Station& station)
    : impl_(std::make_unique<Impl>(station)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the type is complete
// only in this file.
PlaceholderStandIns::~PlaceholderStandIns() = default;

// Overwrites all six slots whatever they held, so a built subsystem has to be put in after this
// call. The slots receive plain pointers and ownership stays here, so this object must outlive
// their use.
void PlaceholderStandIns::install(StationApis& apis) {
  apis.cutListRun = &impl_->cutListRun;
  apis.offsets = &impl_->offsets;
  apis.workOrders = &impl_->workOrders;
  apis.pusher = &impl_->pusher;
  apis.setup = &impl_->setup;
  apis.devices = &impl_->devices;
}

void PlaceholderStandIns::setRecorder(const SubsystemApi::Recorder& r) {
  for (SubsystemApi* a : std::initializer_list<SubsystemApi*>{
           &impl_->cutListRun, &impl_->offsets, &impl_->workOrders, &impl_->pusher,
           &impl_->setup, &impl_->devices})
    a->setRecorder(r);
}

}  // namespace tsst
