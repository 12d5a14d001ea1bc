#pragma once
// One part line, handed from an entry panel to the code that writes it as a tblParts row. A plain
// value holder: it trims, converts and range-checks nothing; its makers trim and convert the
// typed texts, its writers pick the columns. Only UserField checks its index: 0 to 20, anything
// else raises error 9 to the caller, whose own trap reports it.
#include <array>
#include <cstdint>
#include <string>

namespace tsst::db {
class Recordset;
}

namespace tsst::parts_processor {

class cPLPPart {
 public:
  // The record's own count of user fields; slots 0 to kUserFields (slot 0 is kept, never used
  // by a maker or writer). Fixed, not the processor's UserFieldCount, although both are 20.
  static constexpr int32_t kUserFields = 20;

  const std::string& UserField(int32_t index) const;
  void setUserField(int32_t index, const std::string& value);

  int32_t Quantity() const { return quantity_; }
  void setQuantity(int32_t v) { quantity_ = v; }
  const std::string& Material() const { return material_; }
  void setMaterial(const std::string& v) { material_ = v; }
  const std::string& Part() const { return part_; }
  void setPart(const std::string& v) { part_ = v; }
  double Thickness() const { return thickness_; }
  void setThickness(double v) { thickness_ = v; }
  double Width() const { return width_; }
  void setWidth(double v) { width_ = v; }
  double Length() const { return length_; }
  void setLength(double v) { length_ = v; }
  const std::string& Scribes() const { return scribes_; }
  void setScribes(const std::string& v) { scribes_ = v; }
  const std::string& SpaceBalls() const { return spaceBalls_; }
  void setSpaceBalls(const std::string& v) { spaceBalls_ = v; }
  bool Panel() const { return panel_; }
  void setPanel(bool v) { panel_ = v; }
  bool B_Grade() const { return bGrade_; }
  void setB_Grade(bool v) { bGrade_ = v; }
  bool PocketHoles() const { return pocketHoles_; }
  void setPocketHoles(bool v) { pocketHoles_ = v; }
  // Carried only: no maker sets it, no writer reads it.
  const std::string& FileName() const { return fileName_; }
  void setFileName(const std::string& v) { fileName_ = v; }
  int32_t Seq_Num() const { return seqNum_; }
  void setSeq_Num(int32_t v) { seqNum_ = v; }

 private:
  static void checkIndex(int32_t index);

  std::array<std::string, kUserFields + 1> userFields_{};
  int32_t quantity_ = 0;
  std::string material_, part_;
  double thickness_ = 0, width_ = 0, length_ = 0;
  std::string scribes_, spaceBalls_;
  bool panel_ = false, bGrade_ = false, pocketHoles_ = false;
  std::string fileName_;
  int32_t seqNum_ = 0;
};

// Stores part as a new row of a tblParts recordset, its FileName set to fileName, and answers the
// row's AutoIDNum. A row begun and not stored is dropped at once and the error goes on.
int64_t AddPartRow(db::Recordset& parts, const cPLPPart& part, const std::string& fileName);

}  // namespace tsst::parts_processor
