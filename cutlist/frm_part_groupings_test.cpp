// The part groupings screen and the profile picture screen, in a station, over a real layout
// and parts list, driven as an operator would.
#include "cutlist/frm_part_groupings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "config/messages.h"
#include "config/screen_names.h"
#include "cutlist/frm_profile_diagram.h"
#include "cutlist/layout.h"
#include "cutlist/part_groupings.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/frame.h"
#include "shell/parent_form.h"
#include "platform/ui/grid.h"
#include "platform/ui/tree.h"
#include "tests/support/station_test.h"
#include "tests/support/temp_home.h"

namespace tsst::cutlist {
namespace {

using Strings = std::vector<std::string>;
namespace stdfs = std::filesystem;

// Puts the screen in a test station over a copy of the stock layout and a real parts table, so the
// tests can click its controls and read back cell texts, stored settings and the calls made to the
// run. A test adds parts, regroups them and then calls Display, since the screen does not follow
// changes in the table by itself.
class GroupingsScreenTest : public test::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // At 15 twips to the pixel, the tolerance of 15 in the size tests is one pixel.
    ui::setTwipsPerPixel(15);
    layoutPath = (test::home() / "Layout.mdb").string();
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "LayoutDefaults.mdb").string(), layoutPath));
    fs::makeFolder("C:\\Cutlists");
    ASSERT_TRUE(fs::copyFile((fs::programFolder() / "ManualPartsTemplateDefault.mdb").string(),
                             "C:\\Cutlists\\Job.tdb"));
    list = db::Connection::open("C:\\Cutlists\\Job.tdb", db::Origin::Outside);
    build();
    station->parentForm().resize(1024, 768);
    station->parentForm().show();
    settings().setMetricUnits("0");
    settings().InitProfileDiagramSettings();
    // Pictures stay off unless a test names a column for them.
    settings().setProfileDiagramDBName("NONE");
    stockDefinition({"MATERIAL", "WIDTH"});
    // layout and groupings are refilled in place later on, so the pointers given here hold for the
    // whole test.
    screen().setOpenList(&layout, &groupings);
  }
  void TearDown() override {
    StationTest::TearDown();
    // The scale is not part of the fixture, so the 15 is taken back before another test runs.
    ui::setTwipsPerPixel(0);
  }

  // Makes the named columns the sort items in the order given: MATERIAL and WIDTH get SortOrder 1
  // and 2. The former items are cleared first, and the layout is loaded again at the end because
  // the object does not see the updates in the table.
  void stockDefinition(const Strings& items) {
    auto conn = db::Connection::open(layoutPath, db::Origin::Own);
    conn->execute("UPDATE tblLayout SET SortItem = 0, SortOrder = 0");
    int order = 1;
    for (const auto& name : items)
      conn->execute("UPDATE tblLayout SET SortItem = -1, SortOrder = ? WHERE DBName = ?",
                    {order++, name});
    layout.LoadLayoutTable(layoutPath);
    layout.ReadLayoutColumns("NONE");
  }
  void add(const std::string& material, double width, double length, long long quantity,
           const std::string& uf1 = "") {
    // seq is raised before use, so the parts are numbered 1, 2, 3 in the order they are added, and
    // the count runs on after a regrouping.
    list->execute(
        "INSERT INTO tblParts (SEQ_NUM, MATERIAL, WIDTH, LENGTH, QUANTITY, UF_1) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {++seq, material, width, length, quantity, uf1});
  }
  void groupAll(const ProfileDiagramSettings& profile = {}) {
    groupings.BuildPartGroupings(list, layout, profile);
  }
  // (OAK, 3) 20 in, 2 left; (OAK, 4) done; (PINE, 3) 1,500 in, 15 left.
  void threeGroupings() {
    // A grouping's total is length times quantity: 10 x 2 = 20, 24 x 0 = 0 and 100 x 15 = 1,500.
    // The quantities add up to 17.
    add("OAK", 3, 10, 2);
    add("OAK", 4, 24, 0);
    add("PINE", 3, 100, 15);
    groupAll();
  }

  frmPartGroupings& screen() {
    return *station->screens().get<frmPartGroupings>(screen::frmPartGroupings);
  }
  frmProfileDiagram& profile() {
    return *station->screens().get<frmProfileDiagram>(screen::frmProfileDiagram);
  }
  ui::Grid& grid() { return *screen().fgPartGrouping; }
  ui::Tree& tree() { return *screen().TreeView1; }
  std::string cell(int r, long c) { return grid().TextMatrix(r, static_cast<int>(c)).toStdString(); }
  Strings column(long c) {
    Strings out;
    // Starts at 1 to leave out the heading row.
    for (int r = 1; r < grid().Rows(); ++r) out.push_back(cell(r, c));
    return out;
  }
  std::string text(QLabel* l) { return l->text().toStdString(); }
  std::string stored(const char* key) {
    // The default tells a setting that was never stored from a stored "0".
    return GetSetting(services().folders.RegistryAppName(), "Settings", key, "(none)");
  }
  // The row is scrolled into view first, since a cell outside the viewport cannot be hit. Item
  // views take their mouse events on the viewport, so the click is sent there and not to the view.
  void clickRow(int r) {
    grid().ShowCell(r, 1);
    QTest::mouseClick(grid().view()->viewport(), Qt::LeftButton, {}, grid().cellRect(r, 1).center());
    QApplication::processEvents();
  }
  void clickNode(ui::Tree::Node node) {
    tree().scrollToItem(node);
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualItemRect(node).center());
    QApplication::processEvents();
  }
  // Keeps the two calls SELECT makes, in the order they came, and drops the rest of the log.
  // FillTheGrid3 is matched by its start because the grouping number follows the name.
  Strings runCalls() {
    Strings out;
    for (const auto& c : calls)
      if (c.starts_with("frmMainCQ.FillTheGrid3") || c == "frmMainCQ.DisplayTotalQuantityForAllParts")
        out.push_back(c);
    return out;
  }
  std::string redText() { return station->notices().redBox().Label1->text().toStdString(); }
  bool redShown() { return station->notices().redBox().isVisible(); }

  std::string layoutPath;
  std::shared_ptr<db::Connection> list;
  Layout layout;
  PartGroupings groupings;
  long long seq = 0;
};

// Takes the same three groupings through inches, feet, metres and millimetres. What is stored is
// small or large, not the name of a unit, so a choice of feet turns into metres once the settings
// say metric.
TEST_F(GroupingsScreenTest, GridTextsTotalsAndStrikeThroughInEachUnit) {
  threeGroupings();
  screen().Display(3);
  ASSERT_TRUE(screen().Visible());
  EXPECT_EQ(grid().Cols(), layout.GetNumGridCols() + 2);
  EXPECT_EQ(cell(0, 1), "Group #");
  EXPECT_EQ(cell(0, 5), "MATERIAL");
  // Only the number, the sort items, the length and the quantity are shown.
  Strings shown;
  for (int c = 0; c < grid().Cols(); ++c)
    if (!grid().ColHidden(c)) shown.push_back(cell(0, c));
  // The headings stand in the order of the layout's columns, not in the order DisplayPartsGroups
  // brings them back.
  EXPECT_EQ(shown, (Strings{"Group #", "QTY", "LENGTH", "MATERIAL", "WIDTH"}));
  const long lengthCol = layout.GetLengthGridCol(), qtyCol = layout.GetQuantityGridCol();
  EXPECT_EQ(column(1), (Strings{"1", "2", "3"}));
  EXPECT_EQ(column(5), (Strings{"OAK", "OAK", "PINE"}));
  EXPECT_EQ(column(8), (Strings{"3", "4", "3"}));
  EXPECT_EQ(column(lengthCol), (Strings{"20.0", "0.0", "1,500.0"}));
  EXPECT_EQ(column(qtyCol), (Strings{"2", "0", "15"}));
  EXPECT_EQ(text(screen().lblTotalQuantity), "Total Quantity for All Parts: 17");
  EXPECT_EQ(screen().Option1[0]->text(), "Inches");
  EXPECT_EQ(screen().Option1[1]->text(), "Feet");
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(grid().CellForeColor(r, static_cast<int>(qtyCol)), ui::vbRed);
    // Row 2 has quantity 0 and is the one struck through, looked at in its first and last column;
    // the red applies to all three rows.
    EXPECT_EQ(grid().CellFontStrikethru(r, 1), r == 2);
    EXPECT_EQ(grid().CellFontStrikethru(r, grid().Cols() - 1), r == 2);
  }
  EXPECT_EQ(grid().Row(), 3);

  // To feet: every length divided by 12, the choice stored, the opened grouping current again.
  clickRow(1);
  test::click(&screen(), "Option1_1");
  // 20 / 12 = 1.67 is shown as 1.7, and 1,500 / 12 as 125.0.
  EXPECT_EQ(column(lengthCol), (Strings{"1.7", "0.0", "125.0"}));
  EXPECT_EQ(stored("UnitType"), "1");
  EXPECT_EQ(screen().LengthDivisor(), 12);
  EXPECT_EQ(grid().Row(), 3);
  // The next opening starts in feet; millimetre lists show millimetres and metres.
  screen().Hide();
  settings().setMetricUnits("1");
  screen().Display(0);
  EXPECT_TRUE(screen().Option1[1]->isChecked());
  EXPECT_EQ(screen().Option1[0]->text(), "mm");
  EXPECT_EQ(screen().Option1[1]->text(), "Meters");
  // The lengths are not converted from inches, just divided by 1000: 20 gives 0.02, shown as 0.0,
  // and 1,500 gives 1.5.
  EXPECT_EQ(column(lengthCol), (Strings{"0.0", "0.0", "1.5"}));
  test::click(&screen(), "Option1_0");
  EXPECT_EQ(stored("UnitType"), "0");
  EXPECT_EQ(column(lengthCol), (Strings{"20.0", "0.0", "1,500.0"}));
}

// Follows SELECT in the grid view with no pick, with a clicked row and with the row picked by the
// opening itself, then checks that leaving by other ways makes no call to the run.
TEST_F(GroupingsScreenTest, GridPicksAndSelect) {
  threeGroupings();
  // Opened with no current grouping: nothing is picked and SELECT refuses.
  screen().Display(0);
  EXPECT_EQ(grid().SelectedRows(), 0);
  EXPECT_EQ(tree().SelectedItem(), nullptr);
  test::click(&screen(), "cmdSelect");
  EXPECT_TRUE(redShown());
  EXPECT_EQ(redText(), "YOU NEED TO SELECT A ROW.");
  EXPECT_TRUE(screen().Visible());
  EXPECT_TRUE(runCalls().empty());
  station->notices().redBox().Hide();

  clickRow(3);
  EXPECT_EQ(screen().SelectedGrouping(), 3);
  test::click(&screen(), "cmdSelect");
  EXPECT_FALSE(screen().Visible());
  EXPECT_EQ(runCalls(), (Strings{"frmMainCQ.FillTheGrid3 3", "frmMainCQ.DisplayTotalQuantityForAllParts"}));

  // The grouping the run opened the screen with is picked already.
  calls.clear();
  // No row is clicked here: Display(2) alone has to leave row 2 selected.
  screen().Display(2);
  test::click(&screen(), "cmdSelect");
  EXPECT_EQ(runCalls(), (Strings{"frmMainCQ.FillTheGrid3 2", "frmMainCQ.DisplayTotalQuantityForAllParts"}));

  // CANCEL and the close box only hide; the screen table opens it with the run's grouping (none).
  calls.clear();
  station->DisplayScreen(screen::frmPartGroupings);
  EXPECT_TRUE(screen().Visible());
  EXPECT_EQ(screen().OpenedGrouping(), 0);
  test::click(&screen(), "cmdClose");
  EXPECT_FALSE(screen().Visible());
  screen().Display(1);
  screen().close();
  EXPECT_FALSE(screen().Visible());
  EXPECT_TRUE(runCalls().empty());
}

// Four groupings make a tree of two materials with two widths each, where OAK holds groupings 1
// and 2 and PINE the last two.
TEST_F(GroupingsScreenTest, TreeViewPicksExpandAllAndTheStoredView) {
  add("OAK", 3, 10, 2);
  add("OAK", 4, 24, 0);
  add("PINE", 3, 100, 15);
  add("PINE", 4, 12, 1);
  groupAll();
  // Stored before the opening, since Display takes the view from the settings.
  SaveSetting(services().folders.RegistryAppName(), "Settings", "ViewType", "1");
  screen().Display(4);
  // Opened in the tree view with its buttons and the grouping's figures.
  EXPECT_TRUE(tree().isVisible());
  EXPECT_FALSE(grid().isVisible());
  for (QWidget* w : {static_cast<QWidget*>(screen().cmdTree[0]), static_cast<QWidget*>(screen().cmdTree[1]),
                     static_cast<QWidget*>(screen().lblGroupNum)})
    EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(tree().topLevelItemCount(), 2);
  ui::Tree::Node oak = tree().topLevelItem(0);
  EXPECT_EQ(oak->text(0), "MATERIAL(OAK)");
  ASSERT_EQ(oak->childCount(), 2);
  EXPECT_EQ(oak->child(1)->text(0), "WIDTH(4)");
  EXPECT_EQ(ui::Tree::KeyOf(oak->child(1)), "K2");
  // Grouping 2 has nothing left and so gets the done picture, while grouping 1 still has 2 to go.
  EXPECT_EQ(ui::Tree::ImageOf(oak->child(1)), "done");
  EXPECT_EQ(ui::Tree::ImageOf(oak->child(0)), "notdone");
  EXPECT_EQ(ui::Tree::ImageOf(oak), "item");
  EXPECT_EQ(ui::Tree::KeyOf(tree().SelectedItem()), "K4");
  EXPECT_EQ(text(screen().lblGroupNum), "Group # 4");
  EXPECT_EQ(text(screen().lblTotalQtyForGroup), "Total Quantity for Group: 1");
  // 12 x 1; the label has no decimal, unlike the length column of the grid.
  EXPECT_EQ(text(screen().lblTotalLenForGroup), "Total Length for Group: 12");
  test::screenshot(&station->parentForm(), "tsst_frmPartGroupings_tree.png");

  // A level above the groupings picks nothing: SELECT refuses, the figures stay.
  clickNode(oak);
  // The material node stands for no single grouping, so its click gives -1, and SetCurrentGrouping
  // returns before it touches the labels.
  EXPECT_EQ(screen().SelectedGrouping(), -1);
  test::click(&screen(), "cmdSelect");
  EXPECT_EQ(redText(), "YOU NEED TO SELECT AN ITEM AT THE END OF THE TREE.");
  EXPECT_EQ(text(screen().lblGroupNum), "Group # 4");
  station->notices().redBox().Hide();

  clickNode(oak->child(0));
  EXPECT_EQ(text(screen().lblGroupNum), "Group # 1");
  EXPECT_EQ(text(screen().lblTotalLenForGroup), "Total Length for Group: 20");
  // Collapse All, then Expand All picks the grouping the screen was opened with again.
  test::click(&screen(), "cmdTree_0");
  EXPECT_FALSE(oak->isExpanded());
  // Grouping 1 was clicked last, yet Expand All goes back to 4, the number given to Display, and
  // SELECT then hands over 4.
  test::click(&screen(), "cmdTree_1");
  EXPECT_TRUE(oak->isExpanded());
  EXPECT_EQ(ui::Tree::KeyOf(tree().SelectedItem()), "K4");
  test::click(&screen(), "cmdSelect");
  EXPECT_EQ(runCalls(), (Strings{"frmMainCQ.FillTheGrid3 4", "frmMainCQ.DisplayTotalQuantityForAllParts"}));

  // Back to the grid: stored for the next opening.
  screen().Display(1);
  test::click(&screen(), "optView_0");
  EXPECT_EQ(stored("ViewType"), "0");
  EXPECT_TRUE(grid().isVisible());
  EXPECT_FALSE(tree().isVisible());
  EXPECT_FALSE(screen().cmdTree[1]->isVisible());
  EXPECT_FALSE(screen().lblTotalQtyForGroup->isVisible());
  test::screenshot(&station->parentForm(), "tsst_frmPartGroupings_grid.png");
}

// Covers a list without groupings and then no list at all; both have to give a screen that opens
// and does nothing on SELECT.
TEST_F(GroupingsScreenTest, NoGroupingsAndNoList) {
  groupAll();
  ASSERT_EQ(groupings.PartGroupingCount(), 0);
  // The empty grid does have a row 1, so the 1 passes the check against the grid's rows and is
  // turned down by the count of groupings, which is 0.
  screen().Display(1);
  EXPECT_EQ(grid().Rows(), 2);  // the headings and one empty row
  EXPECT_EQ(column(1), (Strings{""}));
  EXPECT_EQ(text(screen().lblTotalQuantity), "Total Quantity for All Parts: 0");
  EXPECT_EQ(tree().NodeCount(), 0);
  EXPECT_EQ(grid().SelectedRows(), 0);
  EXPECT_FALSE(grid().CellFontStrikethru(1, 1));
  clickRow(1);
  test::click(&screen(), "cmdSelect");
  // CheckSelect returns before it looks for a pick, so the red message does not appear either.
  EXPECT_FALSE(redShown());
  EXPECT_TRUE(screen().Visible());
  EXPECT_TRUE(runCalls().empty());
  // No list open at all: the same empty screen.
  screen().setOpenList(nullptr, nullptr);
  // Without a layout the grid is down to its 2 fixed columns, with the one empty row still there.
  screen().Display(1);
  EXPECT_EQ(grid().Rows(), 2);
  test::click(&screen(), "cmdSelect");
  EXPECT_TRUE(runCalls().empty());
}

TEST_F(GroupingsScreenTest, SizeGridBothWays) {
  threeGroupings();
  screen().Display(0);
  ui::Grid& g = grid();
  // Adds up the live grid the way SizeGrid does, so the expected sizes follow whatever font widths
  // the machine has.
  auto contentWidth = [&] {
    double w = g.Width() - g.ClientWidth();
    for (int c = 0; c < g.Cols(); ++c)
      if (!g.ColHidden(c)) w += g.ColWidth(c);
    return w;
  };
  auto contentHeight = [&] {
    double h = g.Height() - g.ClientHeight();
    for (int r = 0; r < g.Rows(); ++r) h += g.RowHeight(r);
    return h;
  };
  const double title = ui::geometryTw(screen().lblTitleBar).width;
  // Narrow content and few rows: exactly the content, centred under the title.
  EXPECT_NEAR(g.Width(), contentWidth(), 15);
  EXPECT_NEAR(g.Height(), contentHeight(), 15);
  EXPECT_NEAR(ui::geometryTw(&g).left, (title - g.Width()) / 2, 15);

  // Every column shown and many rows: the grid ends 200 twips left of SELECT and 200 above the
  // window's foot.
  auto conn = db::Connection::open(layoutPath, db::Origin::Own);
  // Longer headings push the columns past the width limit. stockDefinition then reloads the
  // layout, without which the grid would keep the short labels.
  conn->execute("UPDATE tblLayout SET GridLabel = GridLabel || ' WITH A LONG HEADING'");
  stockDefinition({"MATERIAL", "WIDTH", "UF_1", "UF_2", "UF_3"});
  // 60 different materials give 60 groupings, or 61 rows with the heading, more than the window
  // has room for.
  for (int i = 0; i < 60; ++i) add("M" + std::to_string(i), 3, 10, 1);
  groupAll();
  // SizeGrid measures the width from the left edge the grid has on entry and moves the grid
  // afterwards, so the expected width needs the old edge.
  const double leftBefore = ui::geometryTw(&g).left;
  screen().Display(0);
  const double left = ui::geometryTw(&g).left;
  EXPECT_NEAR(g.Width(), ui::geometryTw(screen().cmdSelect).left - leftBefore - 200, 15);
  EXPECT_NEAR(left, (title - g.Width()) / 2, 15);
  EXPECT_NEAR(g.Height(), screen().ScaleHeight() - ui::geometryTw(&g).top - 200, 15);
}

TEST_F(GroupingsScreenTest, ProfilePicturePanelAndTheLargeScreen) {
  // "NONE": no picture box, no file read.
  threeGroupings();
  screen().Display(1);
  EXPECT_FALSE(screen().imgProfileDiagram->isVisible());
  EXPECT_FALSE(screen().lblProfileDiagramName->isVisible());

  // The program's drive C: lies in the folder C under the test home, so the screen knows this
  // folder as C:\ProfileDiagrams.
  const stdfs::path dir = test::home() / "C" / "ProfileDiagrams";
  stdfs::create_directories(dir);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString((dir / "oak.BMP").string())));
  test::writeText(dir / "broken.BMP", "not a picture");
  list->execute("DELETE FROM tblParts");
  add("ASH", 3, 10, 1, "");            // no name
  add("BIRCH", 3, 10, 1, "oak");       // found
  add("CEDAR", 3, 10, 1, "gone");      // missing
  add("DOUGLAS", 3, 10, 1, "broken");  // found, but no picture in it
  // The setting makes the screen show the picture box, while the argument to groupAll tells the
  // groupings which files to look for; the test needs both.
  settings().setProfileDiagramDBName("UF_1");
  // A part's UF_1 text is the bare file name: oak is looked for as oak.BMP in that folder.
  groupAll({"UF_1", "C:\\ProfileDiagrams\\", "BMP"});
  screen().Display(0);
  EXPECT_TRUE(screen().imgProfileDiagram->isVisible());
  EXPECT_EQ(text(screen().lblProfileDiagramName), "");
  EXPECT_TRUE(screen().imgProfileDiagram->pixmap().isNull());
  // The rows follow the materials in the order added. A blank name and a missing file still bring
  // a picture, and the unreadable file leaves the box empty. It comes last, after rows that had a
  // picture, so the old one must have been cleared.
  const struct {
    int row;
    const char* name;
    bool picture;
  } cases[] = {{1, "No File Name", true}, {2, "oak", true}, {3, "gone", true}, {4, "broken", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    clickRow(c.row);
    EXPECT_EQ(text(screen().lblProfileDiagramName), c.name);
    EXPECT_EQ(screen().imgProfileDiagram->pixmap().isNull(), !c.picture);
  }
  clickRow(2);
  // The file was filled with plain blue, so one pixel is enough to tell it from the pictures of
  // the other rows.
  EXPECT_EQ(screen().imgProfileDiagram->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
  test::screenshot(&station->parentForm(), "tsst_frmPartGroupings_picture.png");

  // A click on the picture shows it large over the frame, the groupings staying beneath.
  QTest::mouseClick(screen().imgProfileDiagram, Qt::LeftButton);
  ASSERT_TRUE(profile().Visible());
  EXPECT_TRUE(screen().Visible());
  EXPECT_EQ(text(profile().Label1), "oak");
  EXPECT_EQ(profile().imgProfileDiagram->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
  test::screenshot(&profile(), "tsst_frmProfileDiagram.png");
  QTest::mouseClick(&profile(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(profile().Visible());
  EXPECT_TRUE(profile().imgProfileDiagram->pixmap().isNull());
  EXPECT_EQ(text(profile().Label1), "oak");  // the title stays until the next caller's
  EXPECT_TRUE(screen().Visible());
}

// Opens the large picture screen over a wide and a narrow frame and checks its place, its title
// and its picture box against worked-out numbers.
TEST_F(GroupingsScreenTest, ProfileScreenGeometry) {
  frmProfileDiagram& p = profile();
  EXPECT_TRUE(p.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(p.windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // no task-bar entry
  // The box follows from the height: 9000 less 540 above and 340 below leaves 8120, and 4/3 of
  // that is 10826. Centred in 12000 it starts at (12000 - 10826) / 2 = 587, and in 6000 at (6000 -
  // 10826) / 2 = -2413.
  const struct {
    double width, height;
    ui::TwRect picture;
  } cases[] = {
      {12000, 9000, {587, 540, 10826, 8120}},
      // Narrower than 4:3 of what is left below the title: cut off equally on both sides.
      {6000, 9000, {-2413, 540, 10826, 8120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The frame is moved and resized ahead of Display, and the screen has to take over exactly
    // that place and size.
    ui::setGeometryTw(&station->parentForm(), {300, 450, c.width, c.height});
    p.setPicture(QPixmap());  // no picture: an empty bordered box
    p.Label1->setText("Title");
    p.Display();
    EXPECT_EQ(p.geometry().left, 300);
    EXPECT_EQ(p.geometry().top, 450);
    EXPECT_EQ(p.Width(), c.width);
    EXPECT_EQ(p.Height(), c.height);
    const ui::TwRect title = ui::geometryTw(p.Label1);
    EXPECT_EQ(title.width, c.width - 20);
    EXPECT_EQ(title.top, 50);
    const ui::TwRect box = ui::geometryTw(p.imgProfileDiagram);
    EXPECT_EQ(box.left, c.picture.left);
    EXPECT_EQ(box.top, c.picture.top);
    EXPECT_EQ(box.width, c.picture.width);
    EXPECT_EQ(box.height, c.picture.height);
    QTest::mouseClick(p.Label1, Qt::LeftButton);  // the title closes too
    EXPECT_FALSE(p.Visible());
  }
}

}  // namespace
}  // namespace tsst::cutlist
