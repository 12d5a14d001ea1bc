#pragma once
// Recording fakes of the subsystems' interfaces. Each notes its calls ("frmMainCQ.DisplayForm",
// the texts the stand-ins have always been known by in these tests) and then hands the call on
// to `next`: the implementation the station had wired (a placeholder's least behaviour, the
// real report handling), or, with next empty, answers as the stand-in does. A test derives
// from one to change an answer.
#include <functional>
#include <memory>
#include <string>

#include "app/station_apis.h"
#include "platform/vb/vb.h"
#include "tests/support/noting.h"
#include "vadadevoru/drive_events.h"

namespace tsst::test {

// Calls next's member when there is a next, else the stand-in's (Base's).
#define TSST_FORWARD(Base, call) (next ? next->call : Base::call)

// Shows the pattern the later fakes follow. The text is noted before the call goes on, so if next
// itself calls into another recording fake, the outer call comes first in the trace. Since the
// class can be derived from, a test may override one method and leave the others forwarding.
class RecordingDefecting : public DefectingStandIn, public Noting {
 public:
  // Not owned, and null until it is set, so the object it points at has to outlive the calls made
  // through this fake. While it is null the macro names the base outright, as in
  // DefectingStandIn::OpenComm(), which bypasses virtual dispatch and so cannot come back into
  // this override and recurse.
  DefectingApi* next = nullptr;
  // Neither this nor ReopenComm leaves a note. The bool is passed back unchanged, so a test that
  // wants a port to fail has to supply that answer through next or a derived class.
  bool OpenComm() override { return TSST_FORWARD(DefectingStandIn, OpenComm()); }
  bool ReopenComm() override { return TSST_FORWARD(DefectingStandIn, ReopenComm()); }
  void ProcessDefectInput(const std::string& message, double value) override {
    // The value is turned into text with vb::CStr and not std::to_string, which would pad it to
    // six decimals. Expected texts have to be built with the same function to match.
    note("ProcessDefectInput:" + message + ":" + vb::CStr(value));
    TSST_FORWARD(DefectingStandIn, ProcessDefectInput(message, value));
  }
  void RunPusherBoard(double length) override {
    note("RunPusherBoard:" + vb::CStr(length));
    TSST_FORWARD(DefectingStandIn, RunPusherBoard(length));
  }
  void AddBarPart(int index, double length, const std::string& l1, const std::string& l2,
                  const std::string& l3, const std::string& l4) override {
    // Index 2 gives "AddBarPart:2:" followed by the length. The four label strings are forwarded
    // but are not in the text, so a test on the labels has to look at what next received.
    note("AddBarPart:" + std::to_string(index) + ":" + vb::CStr(length));
    TSST_FORWARD(DefectingStandIn, AddBarPart(index, length, l1, l2, l3, l4));
  }
};

class RecordingOptimize : public OptimizeStandIn, public Noting {
 public:
  OptimizeApi* next = nullptr;
  bool AutoPartCutArmed() override { return TSST_FORWARD(OptimizeStandIn, AutoPartCutArmed()); }
  void PartCut() override {
    // The text is that of a button handler while the method is PartCut, so search the trace for
    // the text and not for the method name. The texts are what tests compare against; changing one
    // here breaks those expectations without any compile error.
    note("frmOptimize.cmdPartCut_Click");
    TSST_FORWARD(OptimizeStandIn, PartCut());
  }
  void GotRedButton() override {
    note("frmOptimize.GotRedButton");
    TSST_FORWARD(OptimizeStandIn, GotRedButton());
  }
  bool InSawStopOptimize() override { return TSST_FORWARD(OptimizeStandIn, InSawStopOptimize()); }
  bool ArePartsLeft() override { return TSST_FORWARD(OptimizeStandIn, ArePartsLeft()); }
  void Initialize() override {
    note("frmOptimize.Initialize");
    TSST_FORWARD(OptimizeStandIn, Initialize());
  }
  void setClearSpan(double length) override {
    // Notes that the span was set but not to what. Two calls with 10 and 20 leave two identical
    // entries, and a test that needs the figure has to ask next or override this. setMaterialNum
    // below does the same with its grouping.
    note("frmOptimize.ClearSpan");
    TSST_FORWARD(OptimizeStandIn, setClearSpan(length));
  }
  double ClearSpan() override { return TSST_FORWARD(OptimizeStandIn, ClearSpan()); }
  void setMaterialNum(long grouping) override {
    note("frmOptimize.MaterialNum");
    TSST_FORWARD(OptimizeStandIn, setMaterialNum(grouping));
  }
  long MaterialNum() override { return TSST_FORWARD(OptimizeStandIn, MaterialNum()); }
  void StartOptimizer(bool& isSolution, std::string& message) override {
    // Both parameters are references that the callee may fill, and the note is made before it
    // runs, so the trace shows that the optimizer was started but not how it ended. The caller's
    // own variables are handed on, so whatever next writes reaches the caller.
    note("frmOptimize.StartOptimizer");
    TSST_FORWARD(OptimizeStandIn, StartOptimizer(isSolution, message));
  }
  void DisplaySecondaryOperationsForSinglePart(const std::string& positions,
                                               double partLength) override {
    note("frmOptimize.DisplaySecondaryOperationsForSinglePart");
    TSST_FORWARD(OptimizeStandIn, DisplaySecondaryOperationsForSinglePart(positions, partLength));
  }
};

// The texts here start with "frmMainCQ." and put an argument, where they carry one, after a space,
// unlike the colons and brackets used by some of the other fakes. Comparisons on whole texts have
// to follow the style of the fake in question.
class RecordingCutListRun : public CutListRunStandIn, public Noting {
 public:
  CutListRunApi* next = nullptr;
  void DisplayForm() override {
    note("frmMainCQ.DisplayForm");
    TSST_FORWARD(CutListRunStandIn, DisplayForm());
  }
  void OpenSingleCutlistFileIfClosed() override {
    note("frmMainCQ.OpenSingleCutlistFileIfClosed");
    TSST_FORWARD(CutListRunStandIn, OpenSingleCutlistFileIfClosed());
  }
  bool Initialized() override { return TSST_FORWARD(CutListRunStandIn, Initialized()); }
  bool OwnsRedButton() override { return TSST_FORWARD(CutListRunStandIn, OwnsRedButton()); }
  bool AutoRunActive() const override { return next ? next->AutoRunActive() : false; }
  void SetAutoRunActive(bool active) override {
    // Passes on without a note, as SetOwnsRedButton and ClearRunFlags do, so a change of these
    // flags can be seen through the getters but not in the trace.
    TSST_FORWARD(CutListRunStandIn, SetAutoRunActive(active));
  }
  void GetShortAndLong(double& shortLength, double& longLength) override {
    TSST_FORWARD(CutListRunStandIn, GetShortAndLong(shortLength, longLength));
  }
  void SetOwnsRedButton(bool owns) override {
    TSST_FORWARD(CutListRunStandIn, SetOwnsRedButton(owns));
  }
  void ClearRunFlags() override { TSST_FORWARD(CutListRunStandIn, ClearRunFlags()); }
  void EnableGrid() override {
    note("frmMainCQ.EnableGrid");
    TSST_FORWARD(CutListRunStandIn, EnableGrid());
  }
  void TemporaryDisableGrid() override {
    note("frmMainCQ.TemporaryDisableGrid");
    TSST_FORWARD(CutListRunStandIn, TemporaryDisableGrid());
  }
  void PushoutDone() override {
    note("frmMainCQ.PushoutDone");
    TSST_FORWARD(CutListRunStandIn, PushoutDone());
  }
  void LoaderHasDroppedABar() override {
    note("frmMainCQ.LoaderHasDroppedABar");
    TSST_FORWARD(CutListRunStandIn, LoaderHasDroppedABar());
  }
  std::shared_ptr<db::Connection> DBCon() override {
    // Noted although it only asks for something, so each fetch of the connection adds an entry:
    // code that asks twice where it used to ask once changes the trace, and a test comparing the
    // whole sequence will notice.
    note("frmMainCQ.DBCon");
    return TSST_FORWARD(CutListRunStandIn, DBCon());
  }
  std::string OpenFileName() override { return TSST_FORWARD(CutListRunStandIn, OpenFileName()); }
  long StackedExtrusions() override { return TSST_FORWARD(CutListRunStandIn, StackedExtrusions()); }
  void AddMove(const std::string& move) override {
    // The whole move string goes into the text, so a test can tell one move from another and check
    // the order in which they were added.
    note("frmMainCQ.AddMove " + move);
    TSST_FORWARD(CutListRunStandIn, AddMove(move));
  }
  void PrintTheLabel(long id) override {
    note("frmMainCQ.PrintTheLabel " + std::to_string(id));
    TSST_FORWARD(CutListRunStandIn, PrintTheLabel(id));
  }
  void OnScreenLabel(long id, long form) override {
    // The id comes first and the form second, with a space between: id 12 and form 2 give
    // "frmMainCQ.OnScreenLabel 12 2".
    note("frmMainCQ.OnScreenLabel " + std::to_string(id) + " " + std::to_string(form));
    TSST_FORWARD(CutListRunStandIn, OnScreenLabel(id, form));
  }
  void UpdateQuantity() override {
    note("frmMainCQ.UpdateQuantity");
    TSST_FORWARD(CutListRunStandIn, UpdateQuantity());
  }
  void MainCQPartCut() override {
    note("frmMainCQ.MainCQPartCut");
    TSST_FORWARD(CutListRunStandIn, MainCQPartCut());
  }
  void CHECKFORSYNCFLAG() override {
    note("frmMainCQ.CHECKFORSYNCFLAG");
    TSST_FORWARD(CutListRunStandIn, CHECKFORSYNCFLAG());
  }
  void CountForSync(long count) override {
    note("frmMainCQ.CountForSync " + std::to_string(count));
    TSST_FORWARD(CutListRunStandIn, CountForSync(count));
  }
  void SetSyncAutoContinue(bool flag) override {
    // The bool is written by tf(), as in the other flag texts here. An expected text should use
    // the same helper so that both sides spell the flag alike.
    note("frmMainCQ.SetSyncAutoContinue " + tf(flag));
    TSST_FORWARD(CutListRunStandIn, SetSyncAutoContinue(flag));
  }
  void ShowRunScreen() override {
    // Noted as "frmMainCQ.Show", which differs from the "frmMainCQ.DisplayForm" of DisplayForm, so
    // the trace keeps the two ways of bringing up the screen apart.
    note("frmMainCQ.Show");
    TSST_FORWARD(CutListRunStandIn, ShowRunScreen());
  }
  void ResetMoveArray() override {
    note("frmMainCQ.ResetMoveArray");
    TSST_FORWARD(CutListRunStandIn, ResetMoveArray());
  }
  void SetConfigHasChanged(bool changed) override {
    // Noted in the form of an assignment, with the new value after the equals sign. It is added
    // even if the flag already had that value, since nothing here compares old and new.
    note("frmMainCQ.ConfigHasChanged = " + tf(changed));
    TSST_FORWARD(CutListRunStandIn, SetConfigHasChanged(changed));
  }
  void ReloadUpdatedLayout() override {
    note("frmMainCQ.ReloadUpdatedLayout");
    TSST_FORWARD(CutListRunStandIn, ReloadUpdatedLayout());
  }
  void FillTheGrid3(long grouping) override {
    note("frmMainCQ.FillTheGrid3 " + std::to_string(grouping));
    TSST_FORWARD(CutListRunStandIn, FillTheGrid3(grouping));
  }
  void DisplayTotalQuantityForAllParts() override {
    note("frmMainCQ.DisplayTotalQuantityForAllParts");
    TSST_FORWARD(CutListRunStandIn, DisplayTotalQuantityForAllParts());
  }
  // The questions from here down to OutOfPartsState are answered without a note, so code may ask
  // them any number of times without disturbing a test that compares the trace.
  long CurrentPartGroupingNum() override {
    return TSST_FORWARD(CutListRunStandIn, CurrentPartGroupingNum());
  }
  // The caller's string and vector are handed on by reference together, so a query text and its
  // parameters written by next arrive as a pair. A derived fake that answers this itself has to
  // keep the two in step.
  bool PartGroupingSelection(long g, std::string& sql, std::vector<db::Value>& params) override {
    return TSST_FORWARD(CutListRunStandIn, PartGroupingSelection(g, sql, params));
  }
  long TotalQtyAllParts() override { return TSST_FORWARD(CutListRunStandIn, TotalQtyAllParts()); }
  long TotalQtyCurrentGroup() override {
    return TSST_FORWARD(CutListRunStandIn, TotalQtyCurrentGroup());
  }
  double TotalLengthAllParts() override {
    return TSST_FORWARD(CutListRunStandIn, TotalLengthAllParts());
  }
  double TotalLengthCurrentGroup() override {
    return TSST_FORWARD(CutListRunStandIn, TotalLengthCurrentGroup());
  }
  std::string GetCurrentFilename() override {
    return TSST_FORWARD(CutListRunStandIn, GetCurrentFilename());
  }
  // A separate virtual from OpenFileName above: C++ names differ by case, and each forwards to its
  // own counterpart. A test that changes the answer of one has to consider whether the code under
  // test calls the other.
  std::string openfilename() override { return TSST_FORWARD(CutListRunStandIn, openfilename()); }
  long OutOfPartsState() override { return TSST_FORWARD(CutListRunStandIn, OutOfPartsState()); }
  void ClearSelectedRow() override {
    note("frmMainCQ.ClearSelectedRow");
    TSST_FORWARD(CutListRunStandIn, ClearSelectedRow());
  }
  void cmdCloseList_Click() override {
    note("frmMainCQ.cmdCloseList_Click");
    TSST_FORWARD(CutListRunStandIn, cmdCloseList_Click());
  }
  void AutoOpenFile(const std::string& path) override {
    note("frmMainCQ.AutoOpenFile " + path);
    TSST_FORWARD(CutListRunStandIn, AutoOpenFile(path));
  }
  // This and AutoUseLengthTicked are silent, while ReUsePreviousLength, the action beside them, is
  // noted. A test can therefore set the two answers and check in the trace whether the action
  // followed.
  bool AutoUseLengthShown() override { return TSST_FORWARD(CutListRunStandIn, AutoUseLengthShown()); }
  bool AutoUseLengthTicked() override {
    return TSST_FORWARD(CutListRunStandIn, AutoUseLengthTicked());
  }
  void ReUsePreviousLength() override {
    note("frmMainCQ.ReUsePreviousLength");
    TSST_FORWARD(CutListRunStandIn, ReUsePreviousLength());
  }
  void cmdListAll_Click() override {
    note("frmMainCQ.cmdListAll_Click");
    TSST_FORWARD(CutListRunStandIn, cmdListAll_Click());
  }
  void GotRedButtonPress() override {
    note("frmMainCQ.GotRedButtonPress");
    TSST_FORWARD(CutListRunStandIn, GotRedButtonPress());
  }
  void SetRemainingLength() override {
    note("frmMainCQ.SetRemainingLength");
    TSST_FORWARD(CutListRunStandIn, SetRemainingLength());
  }
  bool SyncIsDue() override { return TSST_FORWARD(CutListRunStandIn, SyncIsDue()); }
  long PartGroupingCount() override { return TSST_FORWARD(CutListRunStandIn, PartGroupingCount()); }
};

class RecordingRemote : public RemoteStandIn, public Noting {
 public:
  RemoteApi* next = nullptr;
  bool Connect() override { return TSST_FORWARD(RemoteStandIn, Connect()); }
  bool Reopen() override { return TSST_FORWARD(RemoteStandIn, Reopen()); }
  void Send(const std::string& text) override {
    // The text is noted exactly as given, with no quoting or trimming, so an empty string leaves
    // the bare "frmRemote.Send:".
    note("frmRemote.Send:" + text);
    TSST_FORWARD(RemoteStandIn, Send(text));
  }
  void SendStatus(int status) override {
    note("frmRemote.SendStatus(" + std::to_string(status) + ")");
    TSST_FORWARD(RemoteStandIn, SendStatus(status));
  }
  int Status() const override { return next ? next->Status() : RemoteStandIn::Status(); }
  // Silent, unlike SendStatus: SendStatus(3) leaves "frmRemote.SendStatus(3)" in the trace, while
  // SetStatus(3) leaves nothing.
  void SetStatus(int status) override { TSST_FORWARD(RemoteStandIn, SetStatus(status)); }
};

class RecordingInkJet : public InkJetStandIn, public Noting {
 public:
  InkJetApi* next = nullptr;
  bool InkJetStartUp() override { return TSST_FORWARD(InkJetStandIn, InkJetStartUp()); }
  bool InkJetProbe() override { return TSST_FORWARD(InkJetStandIn, InkJetProbe()); }
  bool InkJetReopen(std::function<void(bool)> ended) override {
    // The macro writes the call twice, but the conditional operator evaluates one branch, so the
    // callback is moved from once and goes to whichever implementation takes the call. It must not
    // be used here afterwards.
    return TSST_FORWARD(InkJetStandIn, InkJetReopen(std::move(ended)));
  }
  int InkJetFindEvo() override {
    note("frmEvolutionPrinter.FindEvo");
    return TSST_FORWARD(InkJetStandIn, InkJetFindEvo());
  }
  void Display() override {
    note("frmEvolutionPrinter.Display");
    TSST_FORWARD(InkJetStandIn, Display());
  }
  bool WaitingForBuildComplete() const override {
    return next ? next->WaitingForBuildComplete() : InkJetStandIn::WaitingForBuildComplete();
  }
  void SetWaitingForBuildComplete(bool w) override {
    TSST_FORWARD(InkJetStandIn, SetWaitingForBuildComplete(w));
  }
  void SendPurge() override {
    note("frmEvolutionPrinter.SendPurge");
    TSST_FORWARD(InkJetStandIn, SendPurge());
  }
  // From here to SendPrintNow the calls are forwarded without a note, although they are actions. A
  // test that follows the sequence of a print has to observe it in next or in a derived class.
  void FullReset() override { TSST_FORWARD(InkJetStandIn, FullReset()); }
  void CancelPrint() override { TSST_FORWARD(InkJetStandIn, CancelPrint()); }
  void SendMessageObject(const std::string& t, long line) override {
    TSST_FORWARD(InkJetStandIn, SendMessageObject(t, line));
  }
  void SetLabelLine(long line, const std::string& t) override {
    TSST_FORWARD(InkJetStandIn, SetLabelLine(line, t));
  }
  void SendLabelLineToPrt(long line) override { TSST_FORWARD(InkJetStandIn, SendLabelLineToPrt(line)); }
  void SendPrintNow() override { TSST_FORWARD(InkJetStandIn, SendPrintNow()); }
  void OnInkJetSettingsChanged() override {
    // Noted under the plain method name, without the "frmEvolutionPrinter." prefix that the other
    // noted calls of this class carry.
    note("OnInkJetSettingsChanged");
    TSST_FORWARD(InkJetStandIn, OnInkJetSettingsChanged());
  }
};

class RecordingBinLights : public BinLightsStandIn, public Noting {
 public:
  BinLightsApi* next = nullptr;
  bool TalArrayInitialize(int array) override {
    // The array number is joined directly to the name, so array 2 gives "frmTalArray.Initialize2".
    // The note is made whatever the result, so a failed initialisation looks the same in the trace
    // as a good one.
    note("frmTalArray.Initialize" + std::to_string(array));
    return TSST_FORWARD(BinLightsStandIn, TalArrayInitialize(array));
  }
  void TalArrayDisplay() override {
    note("frmTalArray.Display");
    TSST_FORWARD(BinLightsStandIn, TalArrayDisplay());
  }
  // Silent, and the caller's recordset itself is passed by reference, so if next moves or changes
  // it the caller sees that too. The bin found shows in the trace if it is then given to
  // QueueBinNumber.
  long GetPartBinNumber(db::Recordset& parts, long autoIdNum) override {
    return TSST_FORWARD(BinLightsStandIn, GetPartBinNumber(parts, autoIdNum));
  }
  void QueueBinNumber(long bin) override {
    note("QueueBinNumber(" + std::to_string(bin) + ")");
    TSST_FORWARD(BinLightsStandIn, QueueBinNumber(bin));
  }
  void ClearBinAndBinQue() override {
    note("frmTalArray.ClearBinAndBinQue");
    TSST_FORWARD(BinLightsStandIn, ClearBinAndBinQue());
  }
};

class RecordingPrinting : public PrintingStandIn, public Noting {
 public:
  PrintingApi* next = nullptr;
  long CurrentPrinterState() override { return TSST_FORWARD(PrintingStandIn, CurrentPrinterState()); }
  bool LabelPrintingEnabled() override { return TSST_FORWARD(PrintingStandIn, LabelPrintingEnabled()); }
  bool InkJetPrinterSelected() override {
    return TSST_FORWARD(PrintingStandIn, InkJetPrinterSelected());
  }
  // Reading the port is silent but SetInkJetPort is noted with its number, so a trace shows
  // changes of port and not the looks at it.
  int InkJetPort() override { return TSST_FORWARD(PrintingStandIn, InkJetPort()); }
  void SetInkJetPort(int port) override {
    note("SetInkJetPort(" + std::to_string(port) + ")");
    TSST_FORWARD(PrintingStandIn, SetInkJetPort(port));
  }
  long InkJetLineCount() override { return TSST_FORWARD(PrintingStandIn, InkJetLineCount()); }
  bool DimsAsFractions() override { return TSST_FORWARD(PrintingStandIn, DimsAsFractions()); }
  void GetPrintLabelInfo() override {
    note("GetPrintLabelInfo");
    TSST_FORWARD(PrintingStandIn, GetPrintLabelInfo());
  }
  void SetPrinterState(long state) override {
    note("SetPrinterState(" + std::to_string(state) + ")");
    TSST_FORWARD(PrintingStandIn, SetPrinterState(state));
  }
  long PaperFontSize() override { return TSST_FORWARD(PrintingStandIn, PaperFontSize()); }
  std::string PaperFontName() override { return TSST_FORWARD(PrintingStandIn, PaperFontName()); }
  long PaperBlankLines() override { return TSST_FORWARD(PrintingStandIn, PaperBlankLines()); }
  std::string PaperMarginSpaces() override {
    return TSST_FORWARD(PrintingStandIn, PaperMarginSpaces());
  }
  void PrinterFontSize(long size) override {
    // The printer texts follow the form of a property being set, "Printer.FontSize=12" for a size
    // of 12, and PrinterPrint adds a "Printer.Print:" entry for each line. Read in order up to
    // "Printer.EndDoc" they give the whole printed page as a test can check it.
    note("Printer.FontSize=" + std::to_string(size));
    TSST_FORWARD(PrintingStandIn, PrinterFontSize(size));
  }
  void PrinterFontName(const std::string& name) override {
    note("Printer.FontName=" + name);
    TSST_FORWARD(PrintingStandIn, PrinterFontName(name));
  }
  void PrinterPrint(const std::string& line) override {
    note("Printer.Print:" + line);
    TSST_FORWARD(PrintingStandIn, PrinterPrint(line));
  }
  void PrinterEndDoc() override {
    note("Printer.EndDoc");
    TSST_FORWARD(PrintingStandIn, PrinterEndDoc());
  }
  void PrintCutQueueLabel(db::Recordset& parts, int32_t id, const std::string& fileName) override {
    // Id 7 with file "a.txt" gives "PrintCutQueueLabel(7,a.txt)", with no space after the comma.
    // The recordset is not described in the text.
    note("PrintCutQueueLabel(" + std::to_string(id) + "," + fileName + ")");
    TSST_FORWARD(PrintingStandIn, PrintCutQueueLabel(parts, id, fileName));
  }
  std::string OnScreenLabelText(db::Recordset& parts, int32_t id, const std::string& fileName) override {
    note("OnScreenLabelText(" + std::to_string(id) + ")");
    return TSST_FORWARD(PrintingStandIn, OnScreenLabelText(parts, id, fileName));
  }
  void BuildPusherLabelText(db::Recordset& parts, int32_t id, std::string& l1, std::string& l2, std::string& l3,
                            std::string& l4, std::string& o1, std::string& o2) override {
    // The id alone is noted: the six strings are references for the callee to fill, and at this
    // point it has not run, so their contents would be whatever the caller happened to pass in.
    note("BuildPusherLabelText(" + std::to_string(id) + ")");
    TSST_FORWARD(PrintingStandIn, BuildPusherLabelText(parts, id, l1, l2, l3, l4, o1, o2));
  }
  void PrintPartLabel(const std::string& l1, const std::string& l2, const std::string& l3, const std::string& l4,
                      const std::string& o1, const std::string& o2, double inkJetLength) override {
    // The fields are separated by bars and an empty one keeps its place: with l1 "A" and the other
    // strings empty, the text is "PrintPartLabel:A||||||" and then the length. The position of a
    // field therefore tells which string it was, even when several are blank.
    note("PrintPartLabel:" + l1 + "|" + l2 + "|" + l3 + "|" + l4 + "|" + o1 + "|" + o2 + "|" + vb::CStr(inkJetLength));
    TSST_FORWARD(PrintingStandIn, PrintPartLabel(l1, l2, l3, l4, o1, o2, inkJetLength));
  }
  void PrintNotBeingUsed(double gap) override {
    note("PrintNotBeingUsed(" + vb::CStr(gap) + ")");
    TSST_FORWARD(PrintingStandIn, PrintNotBeingUsed(gap));
  }
  // The macro works in const methods too: next is a pointer to a non-const object, and the
  // constness of this fake applies to the pointer and not to what it points at.
  double NotBeingUsedGap() const override { return TSST_FORWARD(PrintingStandIn, NotBeingUsedGap()); }
  double InkJetHeadOffset() const override { return TSST_FORWARD(PrintingStandIn, InkJetHeadOffset()); }
  double InkJetLabelOffset() const override { return TSST_FORWARD(PrintingStandIn, InkJetLabelOffset()); }
  std::string FormatAsFraction(const std::string& text) override {
    return TSST_FORWARD(PrintingStandIn, FormatAsFraction(text));
  }
  // Silent, although BuildPusherLabelText, which also fills strings for a label, is noted. The two
  // lines come back through the references.
  void BuildInkJetLines(db::Recordset& parts, int32_t id, std::string& l1, std::string& l2) override {
    TSST_FORWARD(PrintingStandIn, BuildInkJetLines(parts, id, l1, l2));
  }
};

class RecordingOffsets : public OffsetsStandIn, public Noting {
 public:
  OffsetsApi* next = nullptr;
  double ActiveOffset() override { return TSST_FORWARD(OffsetsStandIn, ActiveOffset()); }
  void ResetOffsetToZero() override {
    note("frmNewOffsets.ResetOffsetToZero");
    TSST_FORWARD(OffsetsStandIn, ResetOffsetToZero());
  }
  void Display() override {
    // Several fakes have a Display method and write to the same recorder, so the prefix is what
    // tells them apart: "frmNewOffsets.Display" here, "frmEvolutionPrinter.Display" for the ink
    // jet.
    note("frmNewOffsets.Display");
    TSST_FORWARD(OffsetsStandIn, Display());
  }
  void FollowChoice(std::function<void(const OffsetChoice&)> follower) override {
    TSST_FORWARD(OffsetsStandIn, FollowChoice(std::move(follower)));
  }
};

// Notes its getters as well as its setters, with a few exceptions below, so the trace shows each
// time the code under test reads the screen. Adding or dropping a read in that code changes the
// sequence a test sees.
class RecordingAutoPusher : public AutoPusherStandIn, public Noting {
 public:
  AutoPusherApi* next = nullptr;
  std::string FileName() const override {
    note("AutoPusher.FileName");
    return next ? next->FileName() : AutoPusherStandIn::FileName();
  }
  std::string CutLength(int row) const override {
    // The row is not in the text, so reading rows 1, 2 and 3 leaves three equal entries. They can
    // be counted but not told apart; CutLabels and SetCutLabels leave out the row in the same way.
    note("AutoPusher.CutLength");
    return next ? next->CutLength(row) : AutoPusherStandIn::CutLength(row);
  }
  PusherCutLabels CutLabels(int row) const override {
    note("AutoPusher.CutLabels");
    return next ? next->CutLabels(row) : AutoPusherStandIn::CutLabels(row);
  }
  void SetCutLabels(int row, const PusherCutLabels& labels) override {
    note("AutoPusher.SetCutLabels");
    TSST_FORWARD(AutoPusherStandIn, SetCutLabels(row, labels));
  }
  int16_t PusherActiveField() const override {
    note("AutoPusher.PusherActiveField");
    return next ? next->PusherActiveField() : AutoPusherStandIn::PusherActiveField();
  }
  void SetPusherActiveField(int16_t field) override {
    // The field number is not noted. The value set can be checked by reading PusherActiveField,
    // but that read adds an entry of its own to the trace.
    note("AutoPusher.SetPusherActiveField");
    TSST_FORWARD(AutoPusherStandIn, SetPusherActiveField(field));
  }
  KeyboardAnswer KeyboardResult() const override {
    note("AutoPusher.KeyboardResult");
    return next ? next->KeyboardResult() : AutoPusherStandIn::KeyboardResult();
  }
  void SetKeyboardResult(const KeyboardAnswer& answer) override {
    note("AutoPusher.SetKeyboardResult");
    TSST_FORWARD(AutoPusherStandIn, SetKeyboardResult(answer));
  }
  void MarkBarUnsaved() override {
    note("AutoPusher.MarkBarUnsaved");
    TSST_FORWARD(AutoPusherStandIn, MarkBarUnsaved());
  }
  void Display() override {
    note("AutoPusher.Display");
    TSST_FORWARD(AutoPusherStandIn, Display());
  }
  void FocusAddCut() override {
    note("AutoPusher.FocusAddCut");
    TSST_FORWARD(AutoPusherStandIn, FocusAddCut());
  }
  // One of the reads that are silent here; LoadPos, PrintLabels, GetTrim and GetLoadOffset are the
  // others.
  int16_t GetStackedQty() const override {
    return next ? next->GetStackedQty() : AutoPusherStandIn::GetStackedQty();
  }
  // ---- What the pusher run uses ----
  double LoadPos() const override { return TSST_FORWARD(AutoPusherStandIn, LoadPos()); }
  void APPartCut(long row) override {
    // The prefix changes to "frmAutoPusher." for this and CheckifAutoRun, and this text does carry
    // its row: row 4 gives "frmAutoPusher.APPartCut(4)". A filter on the start of the text has to
    // allow for both prefixes.
    note("frmAutoPusher.APPartCut(" + std::to_string(row) + ")");
    TSST_FORWARD(AutoPusherStandIn, APPartCut(row));
  }
  bool PrintLabels() const override { return TSST_FORWARD(AutoPusherStandIn, PrintLabels()); }
  void CheckifAutoRun() override {
    note("frmAutoPusher.CheckifAutoRun");
    TSST_FORWARD(AutoPusherStandIn, CheckifAutoRun());
  }
  double GetTrim() const override { return next ? next->GetTrim() : AutoPusherStandIn::GetTrim(); }
  double GetLoadOffset() const override {
    return next ? next->GetLoadOffset() : AutoPusherStandIn::GetLoadOffset();
  }
};

// The texts are bare method names apart from those of SawComplete and PressLoadOut, which start
// with "frmPusherBoardRun.". The plain questions, such as WaitingForSawCycle and StackedPieces,
// are forwarded silently.
class RecordingPusherRun : public PusherRunStandIn, public Noting {
 public:
  PusherRunApi* next = nullptr;
  void SetAutoRunPaused(bool paused) override {
    note("SetAutoRunPaused(" + tf(paused) + ")");
    TSST_FORWARD(PusherRunStandIn, SetAutoRunPaused(paused));
  }
  void ConfirmCutAfterCancel() override {
    note("ConfirmCutAfterCancel");
    TSST_FORWARD(PusherRunStandIn, ConfirmCutAfterCancel());
  }
  void EndPusherRun(bool cancelled) override {
    // The flag is part of the text, so a cancelled run and a finished one leave different entries.
    note("EndPusherRun(" + tf(cancelled) + ")");
    TSST_FORWARD(PusherRunStandIn, EndPusherRun(cancelled));
  }
  void PusherMoveComplete() override {
    note("PusherMoveComplete");
    TSST_FORWARD(PusherRunStandIn, PusherMoveComplete());
  }
  void AbortPusherMode() override {
    note("AbortPusherMode");
    TSST_FORWARD(PusherRunStandIn, AbortPusherMode());
  }
  bool WaitingForSawCycle() override { return TSST_FORWARD(PusherRunStandIn, WaitingForSawCycle()); }
  void SawComplete() override {
    note("frmPusherBoardRun.cmdSawComplete_Click");
    TSST_FORWARD(PusherRunStandIn, SawComplete());
  }
  void ShowActivatingLoader() override {
    note("ShowActivatingLoader");
    TSST_FORWARD(PusherRunStandIn, ShowActivatingLoader());
  }
  bool PusherBoardActive() override { return TSST_FORWARD(PusherRunStandIn, PusherBoardActive()); }
  void ShowFinishBarAndStop() override {
    note("ShowFinishBarAndStop");
    TSST_FORWARD(PusherRunStandIn, ShowFinishBarAndStop());
  }
  double AutoPusherTrim() override { return TSST_FORWARD(PusherRunStandIn, AutoPusherTrim()); }
  double AutoPusherLoadOffset() override {
    return TSST_FORWARD(PusherRunStandIn, AutoPusherLoadOffset());
  }
  int16_t StackedPieces() override { return TSST_FORWARD(PusherRunStandIn, StackedPieces()); }
  bool UsingRemainingStock() override { return TSST_FORWARD(PusherRunStandIn, UsingRemainingStock()); }
  bool ShowPusherLockOut() override {
    note("ShowPusherLockOut");
    return TSST_FORWARD(PusherRunStandIn, ShowPusherLockOut());
  }
  bool ShowPusherMotionError() override {
    note("ShowPusherMotionError");
    return TSST_FORWARD(PusherRunStandIn, ShowPusherMotionError());
  }
  bool PusherToolSafeError(int code) override {
    note("PusherToolSafeError(" + std::to_string(code) + ")");
    return TSST_FORWARD(PusherRunStandIn, PusherToolSafeError(code));
  }
  bool PressLoadOut() override {
    note("frmPusherBoardRun.PressLoadOut");
    return TSST_FORWARD(PusherRunStandIn, PressLoadOut());
  }
  LoadOutButton AvailableLoadOut() override {
    return TSST_FORWARD(PusherRunStandIn, AvailableLoadOut());
  }
  // Forwarded without a note although it returns nothing, so its effect can be seen in next alone.
  void UpdateBatchInfo() override { TSST_FORWARD(PusherRunStandIn, UpdateBatchInfo()); }
};

// Covers two screens, which the texts keep apart: BatchPartCut and CheckIfReachedQty are noted
// under "frmBatchScreen.", the other noted calls under "frmWorkOrder.".
class RecordingWorkOrders : public WorkOrdersStandIn, public Noting {
 public:
  WorkOrdersApi* next = nullptr;
  void Cancel() override {
    note("frmWorkOrder.cmdCancel_Click");
    TSST_FORWARD(WorkOrdersStandIn, Cancel());
  }
  bool AutoRun() override { return TSST_FORWARD(WorkOrdersStandIn, AutoRun()); }
  bool LoadPending() override { return TSST_FORWARD(WorkOrdersStandIn, LoadPending()); }
  void ShowSawCycledNotice(bool shown) override {
    note("frmWorkOrder.lblSawCycled.Visible = " + tf(shown));
    TSST_FORWARD(WorkOrdersStandIn, ShowSawCycledNotice(shown));
  }
  // Silent, so being told that the drive has arrived leaves no entry here; what next does in
  // answer can still show up through the other fakes.
  void DriveOnTarget() override { TSST_FORWARD(WorkOrdersStandIn, DriveOnTarget()); }
  void AutoGo() override {
    note("frmWorkOrder.AutoGo");
    TSST_FORWARD(WorkOrdersStandIn, AutoGo());
  }
  void AutoMove() override {
    note("frmWorkOrder.AutoMove");
    TSST_FORWARD(WorkOrdersStandIn, AutoMove());
  }
  void ReSend() override {
    note("frmWorkOrder.ReSend");
    TSST_FORWARD(WorkOrdersStandIn, ReSend());
  }
  void EnableGo() override {
    // The text always ends in True because the method can enable the button but has no argument to
    // disable it.
    note("frmWorkOrder.cmdGo.Enabled = True");
    TSST_FORWARD(WorkOrdersStandIn, EnableGo());
  }
  std::string BatchTrimCut() override { return TSST_FORWARD(WorkOrdersStandIn, BatchTrimCut()); }
  std::string BatchEndTrimCut() override { return TSST_FORWARD(WorkOrdersStandIn, BatchEndTrimCut()); }
  void BatchPartCut() override {
    note("frmBatchScreen.BatchPartCut");
    TSST_FORWARD(WorkOrdersStandIn, BatchPartCut());
  }
  BatchCounts BatchInfo() override { return TSST_FORWARD(WorkOrdersStandIn, BatchInfo()); }
  void CheckIfReachedQty() override {
    note("frmBatchScreen.CheckIfReachedQty");
    TSST_FORWARD(WorkOrdersStandIn, CheckIfReachedQty());
  }
};

class RecordingSetup : public SetupStandIn, public Noting {
 public:
  SetupApi* next = nullptr;
  void ShowAnalog(double value) override {
    // Uses std::to_string, which writes a double with six decimals: 2.5 is noted as
    // "frmJoystickTest.Analog:2.500000". The other fakes use vb::CStr for doubles, so an expected
    // text cannot be carried over from them.
    note("frmJoystickTest.Analog:" + std::to_string(value));
    TSST_FORWARD(SetupStandIn, ShowAnalog(value));
  }
  void ShowInputs(double a, double b) override {
    // Six decimals here as well, with a comma and no space between: 1 and 0 give
    // "frmJoystickTest.Inputs:1.000000,0.000000".
    note("frmJoystickTest.Inputs:" + std::to_string(a) + "," + std::to_string(b));
    TSST_FORWARD(SetupStandIn, ShowInputs(a, b));
  }
  bool PendantTestMode() override { return TSST_FORWARD(SetupStandIn, PendantTestMode()); }
  void SetPendantTestLamp(int shape, bool lit) override {
    // Lamp 3 lit gives "frmJoystickTest.Shape3:green", and unlit "frmJoystickTest.Shape3:grey".
    note("frmJoystickTest.Shape" + std::to_string(shape) + (lit ? ":green" : ":grey"));
    TSST_FORWARD(SetupStandIn, SetPendantTestLamp(shape, lit));
  }
  void SetOpenedFromCutQueue(bool fromCutQueue) override {
    note("frmSetup.blnFromCQ = " + tf(fromCutQueue));
    TSST_FORWARD(SetupStandIn, SetOpenedFromCutQueue(fromCutQueue));
  }
  void EnableLoaderButtons() override {
    note("EnableLoaderButtons");
    TSST_FORWARD(SetupStandIn, EnableLoaderButtons());
  }
  void DisplayMDEncoder() override {
    note("frmMDEncoder.Display");
    TSST_FORWARD(SetupStandIn, DisplayMDEncoder());
  }
  void DisplayMLEncoder() override {
    note("frmMLEncoder.Display");
    TSST_FORWARD(SetupStandIn, DisplayMLEncoder());
  }
  bool MDriveSetupSaved() override { return TSST_FORWARD(SetupStandIn, MDriveSetupSaved()); }
  void ClearMDriveSetupSaved() override {
    // Noted as the assignment it stands for. MDriveSetupSaved, the matching question, is silent,
    // so the trace shows the flag being cleared but not being looked at.
    note("MDriveSetupSaved = False");
    TSST_FORWARD(SetupStandIn, ClearMDriveSetupSaved());
  }
  void ShowDoubleMiterNotchSettings() override {
    note("frmParms.cmdDoubleMiterNotchSettings.Visible");
    TSST_FORWARD(SetupStandIn, ShowDoubleMiterNotchSettings());
  }
  void ShowHomeDirection(bool invert) override {
    // The first literal is made a std::string because two character pointers cannot be added. An
    // inverted direction is noted as "frmSetup.HomeDirection:Right", a normal one as
    // "frmSetup.HomeDirection:Left".
    note(std::string("frmSetup.HomeDirection:") + (invert ? "Right" : "Left"));
    TSST_FORWARD(SetupStandIn, ShowHomeDirection(invert));
  }
  bool BreakInRunning() override { return TSST_FORWARD(SetupStandIn, BreakInRunning()); }
  void BreakInNextLeg() override { TSST_FORWARD(SetupStandIn, BreakInNextLeg()); }
  void CancelBreakIn() override { TSST_FORWARD(SetupStandIn, CancelBreakIn()); }
  bool cmdPLP_Click() override {
    note("frmParms.cmdPLP_Click");
    return TSST_FORWARD(SetupStandIn, cmdPLP_Click());
  }
};

// The parts-list processor: each call noted; the answers are the test's to set.
class RecordingProcessor : public ProcessorStandIn, public Noting {
 public:
  ProcessorApi* next = nullptr;
  // This question and PLPAvailable are answered without a note, so asking them does not alter the
  // trace.
  std::string FileExtensionSetting() override {
    return TSST_FORWARD(ProcessorStandIn, FileExtensionSetting());
  }
  void InitPartsListProcessor() override {
    note("InitPartsListProcessor");
    TSST_FORWARD(ProcessorStandIn, InitPartsListProcessor());
  }
  bool PLPAvailable() override { return TSST_FORWARD(ProcessorStandIn, PLPAvailable()); }
  void PrepareProcessor(const std::string& hint) override {
    note("PrepareProcessor " + hint);
    TSST_FORWARD(ProcessorStandIn, PrepareProcessor(hint));
  }
  void DisplayMenu() override {
    note("frmPLPMain.Display");
    TSST_FORWARD(ProcessorStandIn, DisplayMenu());
  }
  void DisplayImportFilesPath() override {
    note("frmPLPImportFilesPath.Display");
    TSST_FORWARD(ProcessorStandIn, DisplayImportFilesPath());
  }
  void cmdManualPartsList_Click() override {
    note("frmPLPMain.cmdManualPartsList_Click");
    TSST_FORWARD(ProcessorStandIn, cmdManualPartsList_Click());
  }
  void CloseProcessor() override {
    note("CloseProcessor");
    TSST_FORWARD(ProcessorStandIn, CloseProcessor());
  }
  bool AutoProcessPartsFile() override {
    note("frmPLPMain.AutoProcessPartsFile");
    return TSST_FORWARD(ProcessorStandIn, AutoProcessPartsFile());
  }
  bool AUTOOpenPartsFile(const std::string& path, const std::string& fileName) override {
    // Path and file name are joined by a single space, in that order, so a test should compare the
    // whole text and not split it at spaces, which either part may contain.
    note("AUTOOpenPartsFile " + path + " " + fileName);
    return TSST_FORWARD(ProcessorStandIn, AUTOOpenPartsFile(path, fileName));
  }
  bool AUTOCreateTOPartsFile(const std::string& targetPath) override {
    note("AUTOCreateTOPartsFile " + targetPath);
    return TSST_FORWARD(ProcessorStandIn, AUTOCreateTOPartsFile(targetPath));
  }
  void AutoShutdown() override {
    note("AutoShutdown");
    TSST_FORWARD(ProcessorStandIn, AutoShutdown());
  }
};

// The drive's command set: "SendCommand(cmd,value)" and the downloads by name.
class RecordingDrive : public DriveStandIn, public Noting {
 public:
  // Null unless a test sets it, as wrap() leaves this fake unwired. The using-declaration that
  // follows is needed because overriding one SendCommand would otherwise hide any other overloads
  // of that name from callers that hold a RecordingDrive.
  DriveApi* next = nullptr;
  using DriveApi::SendCommand;
  // Alone (recordDrive), it takes every line as a drive whose port is open does: the caller
  // goes on as after a line that went.
  bool SendCommand(long cmd, std::string& value) override {
    // The value is a reference that next could change, so it is noted before the call: the trace
    // holds what the caller asked to send. Command 5 with "100" gives "SendCommand(5,100)".
    note("SendCommand(" + std::to_string(cmd) + "," + value + ")");
    return next ? next->SendCommand(cmd, value) : true;
  }
  bool DriveOnTarget() const override {
    return next ? next->DriveOnTarget() : DriveStandIn::DriveOnTarget();
  }
  double CurrentPositionCounts() const override {
    return next ? next->CurrentPositionCounts() : DriveStandIn::CurrentPositionCounts();
  }
  bool SendHomingParameters() override {
    note("SendHomingParameters");
    return TSST_FORWARD(DriveStandIn, SendHomingParameters());
  }
  void SendMotionParameters() override {
    note("SendMotionParameters");
    TSST_FORWARD(DriveStandIn, SendMotionParameters());
  }
  // Silent, like SetLoadSpeedActive, whereas SendMotionParameters is noted: the trace shows the
  // parameters going out, not the change that made them due.
  void MotionSettingsChanged() override { TSST_FORWARD(DriveStandIn, MotionSettingsChanged()); }
  void SetLoadSpeedActive(bool active) override {
    TSST_FORWARD(DriveStandIn, SetLoadSpeedActive(active));
  }
  bool MotionParametersDue() const override {
    return next ? next->MotionParametersDue() : DriveStandIn::MotionParametersDue();
  }
  void MoveToLowLimit() override {
    note("MoveToLowLimit");
    TSST_FORWARD(DriveStandIn, MoveToLowLimit());
  }
  void ShowMiterNotchButton() override {
    note("ShowMiterNotchButton");
    TSST_FORWARD(DriveStandIn, ShowMiterNotchButton());
  }
};

// The shell: every call goes to the station; the position refresh is noted (the trace the
// drive tests follow).
class RecordingShell : public ShellStandIn, public Noting {
 public:
  ShellApi* next = nullptr;
  void RefreshPositionDisplays() override {
    note("RefreshPositionDisplays");
    TSST_FORWARD(ShellStandIn, RefreshPositionDisplays());
  }
  void ShowWait() override { TSST_FORWARD(ShellStandIn, ShowWait()); }
  void HideWait() override { TSST_FORWARD(ShellStandIn, HideWait()); }
  void SetWaitStatus(const std::string& text) override {
    TSST_FORWARD(ShellStandIn, SetWaitStatus(text));
  }
  bool WaitShowsHoming() override { return TSST_FORWARD(ShellStandIn, WaitShowsHoming()); }
  void ShowMainLoading() override { TSST_FORWARD(ShellStandIn, ShowMainLoading()); }
  void ArmRestart() override { TSST_FORWARD(ShellStandIn, ArmRestart()); }
  bool IncrementalMode() override { return TSST_FORWARD(ShellStandIn, IncrementalMode()); }
  void SetIncrementalMode() override { TSST_FORWARD(ShellStandIn, SetIncrementalMode()); }
  void SetAbsoluteMode() override { TSST_FORWARD(ShellStandIn, SetAbsoluteMode()); }
  void SetEnglish() override { TSST_FORWARD(ShellStandIn, SetEnglish()); }
  void SetSpanish() override { TSST_FORWARD(ShellStandIn, SetSpanish()); }
  bool PendantPresent() override { return TSST_FORWARD(ShellStandIn, PendantPresent()); }
  bool LaserRoutineActive() override { return TSST_FORWARD(ShellStandIn, LaserRoutineActive()); }
  void LaserStepDue() override { TSST_FORWARD(ShellStandIn, LaserStepDue()); }
  void LaserRoutineStep() override { TSST_FORWARD(ShellStandIn, LaserRoutineStep()); }
  void StopLaserRoutine() override { TSST_FORWARD(ShellStandIn, StopLaserRoutine()); }
  void HideScreen(const std::string& name) override {
    // Hiding a screen is noted with its name but DisplayScreen is not, so the trace cannot be used
    // to work out which screen is up.
    note("HideScreen " + name);
    TSST_FORWARD(ShellStandIn, HideScreen(name));
  }
  void DisplayScreen(const std::string& name) override {
    TSST_FORWARD(ShellStandIn, DisplayScreen(name));
  }
  void DisplayHomeToReHome() override { TSST_FORWARD(ShellStandIn, DisplayHomeToReHome()); }
  void HideHome() override { TSST_FORWARD(ShellStandIn, HideHome()); }
  bool RemoteHomeRequest() override { return TSST_FORWARD(ShellStandIn, RemoteHomeRequest()); }
  void KeepExitDialogInFront() override { TSST_FORWARD(ShellStandIn, KeepExitDialogInFront()); }
  void DriveLost() override { TSST_FORWARD(ShellStandIn, DriveLost()); }
  // The request goes on and the answer comes back untouched and unnoted. A test that wants to give
  // the answer itself derives from this class and overrides this method.
  EntryAnswer Entry(const EntryRequest& request) override {
    return TSST_FORWARD(ShellStandIn, Entry(request));
  }
  void ShowCutQueueScreen() override { TSST_FORWARD(ShellStandIn, ShowCutQueueScreen()); }
  void SetIncrementValue(const std::string& text) override {
    note("frmMain.Label2 = " + text);
    TSST_FORWARD(ShellStandIn, SetIncrementValue(text));
  }
  void ShowWaitWithCancel(const std::string& text) override {
    // The text shown to the operator is part of the entry, so a change of its wording shows in the
    // tests. The plain ShowWait and SetWaitStatus leave no note.
    note("frmWait.Display with CANCEL: " + text);
    TSST_FORWARD(ShellStandIn, ShowWaitWithCancel(text));
  }
  void StartLaserRoutine() override {
    // The start is noted but StopLaserRoutine and the steps are not, so the trace tells that the
    // routine began and nothing about how far it got.
    note("StartLaserRoutine");
    TSST_FORWARD(ShellStandIn, StartLaserRoutine());
  }
  bool WindowOverWork() override { return TSST_FORWARD(ShellStandIn, WindowOverWork()); }
};

// The drive's report handling as the rest of the station calls it: what it is told is noted;
// the questions are answered by next.
class RecordingDriveReports : public DriveReportsStandIn, public Noting {
 public:
  DriveReportsApi* next = nullptr;
  bool StallVisible() override { return TSST_FORWARD(DriveReportsStandIn, StallVisible()); }
  void HideStallResend() override {
    note("frmStall.HideResend");
    TSST_FORWARD(DriveReportsStandIn, HideStallResend());
  }
  void StallOK() override {
    note("frmStall.cmdOK_Click");
    TSST_FORWARD(DriveReportsStandIn, StallOK());
  }
  void DisplayEStop() override {
    note("frmEStop.Display");
    TSST_FORWARD(DriveReportsStandIn, DisplayEStop());
  }
  void EStopReleased() override {
    note("EStopReleased");
    TSST_FORWARD(DriveReportsStandIn, EStopReleased());
  }
  bool EStopShowing() override { return TSST_FORWARD(DriveReportsStandIn, EStopShowing()); }
  void NewStartUp() override {
    note("NewStartUp");
    TSST_FORWARD(DriveReportsStandIn, NewStartUp());
  }
  void HomingStarted() override {
    note("HomingStarted");
    TSST_FORWARD(DriveReportsStandIn, HomingStarted());
  }
  bool StopHomed() override { return TSST_FORWARD(DriveReportsStandIn, StopHomed()); }
  void DriveSetupStarted() override {
    note("DriveSetupStarted");
    TSST_FORWARD(DriveReportsStandIn, DriveSetupStarted());
  }
  bool DriveReportedIOOption() override {
    return TSST_FORWARD(DriveReportsStandIn, DriveReportedIOOption());
  }
  void SetDriveProgramFlags(const std::string& flags) override {
    // The flags are noted as the string received, in brackets, so an empty string leaves
    // "SetDriveProgramFlags()".
    note("SetDriveProgramFlags(" + flags + ")");
    TSST_FORWARD(DriveReportsStandIn, SetDriveProgramFlags(flags));
  }
  void DriveSetupDone() override {
    note("DriveSetupDone");
    TSST_FORWARD(DriveReportsStandIn, DriveSetupDone());
  }
};

// The drive link's listener: the start-up, fault and MicroLynx reports and the echoed
// characters are noted and kept (the handling does not see them, so a test reads exactly what
// the dispatch handed over); every other report goes on to the real handling.
class RecordingDriveEvents : public DriveEvents, public Noting {
 public:
  DriveEvents* next = nullptr;
  void PositionReported() override { if (next) next->PositionReported(); }
  void MoveComplete() override { if (next) next->MoveComplete(); }
  // Builds a one-character string because adding a char to a literal would move the pointer along
  // the literal instead of appending. Each echoed character makes its own entry, so "OK" arrives
  // as two.
  void ErrorEcho(char c) override { note("frmError.Text1:" + std::string(1, c)); }
  void DriveGone() override { if (next) next->DriveGone(); }
  void MoveNotSent() override { if (next) next->MoveNotSent(); }
  void WaitScreen(bool show) override { if (next) next->WaitScreen(show); }
  void OnTargetReported(bool on) override { if (next) next->OnTargetReported(on); }
  void Analog(double value) override { if (next) next->Analog(value); }
  void Output(double value) override { if (next) next->Output(value); }
  void Inputs(double a, double b) override { if (next) next->Inputs(a, b); }
  // The && keeps a null next from being followed and gives false in that case, which tells the
  // caller that nobody handled the report. WorkOrderSawCycled and Loader work the same way.
  bool SawCycled() override { return next && next->SawCycled(); }
  bool WorkOrderSawCycled() override { return next && next->WorkOrderSawCycled(); }
  void ReadyForNext() override { if (next) next->ReadyForNext(); }
  bool Loader(const std::string& code) override { return next && next->Loader(code); }
  void StartUpReport(const std::string& code, double value, const std::string& text) override {
    // A non-empty text takes the place of the value: code "X", value 5 and text "abc" give
    // "StartUpReport:X:abc", and the 5 is lost from the entry. With an empty text the value is
    // written instead.
    note("StartUpReport:" + code + ":" + (text.empty() ? vb::CStr(value) : text));
  }
  void FaultReport(const std::string& code, const std::string& text) override {
    // The second colon appears only with a text: code "X" alone gives "FaultReport:X", and with
    // "abc" it gives "FaultReport:X:abc".
    note("FaultReport:" + code + (text.empty() ? "" : ":" + text));
  }
  void CtsDropped() override { if (next) next->CtsDropped(); }
  void LoaderTriggered() override { if (next) next->LoaderTriggered(); }
  void MicroLynxReport(const std::string& code, double value) override {
    note("MicroLynxReport:" + code + ":" + vb::CStr(value));
  }
};

#undef TSST_FORWARD

// One recording fake of each interface whose production implementation is a stand-in or a
// placeholder. wrap() puts each in its slot in front of what is wired there; every one notes
// into the same recorder.
struct RecordingApis {
  // The fakes are held by value and point at one another's neighbours through nothing but the
  // recorder, so a test can reach any of them directly, for instance to change its next after
  // wrapping.
  RecordingDefecting defecting;
  RecordingCutListRun cutListRun;
  RecordingRemote remote;
  RecordingInkJet inkJet;
  RecordingBinLights binLights;
  RecordingPrinting printing;
  RecordingOffsets offsets;
  RecordingAutoPusher autoPusher;
  RecordingPusherRun pusher;
  RecordingWorkOrders workOrders;
  RecordingSetup setup;
  RecordingShell shell;
  // Not in front of anything until a test asks for it (recordDrive): the drive's commands
  // noted instead of sent.
  RecordingDrive drive;

  // Meant to run once for a given set and station, after the station has wired its own
  // implementations: what is in the slots at that moment becomes next. Run again with the same
  // set, it would find the fakes themselves in the slots and make them forward to themselves
  // without end.
  void wrap(StationApis& apis, const Recorder& r) {
    // Generic in both parameters, so one body serves all the pairs while the compiler still checks
    // each: the address taken from the slot has to fit that fake's own next, and a fake paired
    // with the wrong interface does not compile.
    auto in = [&r](auto& fake, auto& slot) {
      fake.setRecorder(r);
      // Has to come before wire(). Read after it, the slot would give back the fake, next would
      // point at its own object and the first forwarded call would recurse until the stack ran
      // out.
      fake.next = &slot.get();
      slot.wire(fake);
    };
    // Each line pairs a different fake with a different slot, so their order does not matter. An
    // interface added to the set needs a member above and a line here; without the line its calls
    // bypass the fake and leave no entries.
    in(defecting, apis.defecting);
    in(cutListRun, apis.cutListRun);
    in(remote, apis.remote);
    in(inkJet, apis.inkJet);
    in(binLights, apis.binLights);
    in(printing, apis.printing);
    in(offsets, apis.offsets);
    in(autoPusher, apis.autoPusher);
    in(pusher, apis.pusher);
    in(workOrders, apis.workOrders);
    in(setup, apis.setup);
    in(shell, apis.shell);
    // Gets the recorder but no next and no slot, so the station keeps its own drive. Once a test
    // wires this one, its entries fall into the same sequence as the others', and its commands are
    // answered true without being sent.
    drive.setRecorder(r);
  }
};

}  // namespace tsst::test
