#include "model/pncase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/memory.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

using namespace std::string_literals;

template <class Node>
std::size_t Count(const Node* head) {
  std::size_t n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

std::string CodeText(const Code& code) { return std::string(code.chars, 3); }

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(const std::vector<std::uint8_t>& bytes, std::size_t length)
      : bytes_(bytes), length_(std::min(length, bytes.size())) {}
  explicit MemorySource(const std::vector<std::uint8_t>& bytes)
      : MemorySource(bytes, bytes.size()) {}
  std::size_t Read(std::uint8_t* into, std::size_t size) override {
    const std::size_t n = std::min(size, length_ - position_);
    std::memcpy(into, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t length_;
  std::size_t position_ = 0;
};

class Records : public testing::Test {
 protected:
  void TearDown() override {
    for (auto* set : {&choices, &loadedChoices}) ResetChoiceSet(*set, "");
    for (auto* m : {&model, &loaded}) ResetModel(*m, "");
  }

  // Two factors, three choices (one of them without cells), two goal lines.
  void BuildSample() {
    SetField(model.name, "SAMPLE");
    SetField(model.title, "A sample decision");
    AddGoalLine(model, "Choose well.");
    AddGoalLine(model, std::string(60, 'g'));  // fills the field: no terminator
    Factor* price = AddFactor(model, {.code = "  a",
                                      .name = "Price",
                                      .type = FactorType::LV,
                                      .importance = 50,
                                      .limited = true,
                                      .maxLimit = 200,
                                      .minLimit = 10});
    price->reserved1 = 0x11;
    price->reserved2[3] = 0x22;
    price->reserved3[6] = 0x33;
    AddFactor(model, {.code = "  b",
                      .name = std::string(25, 'Q'),
                      .type = FactorType::OV,
                      .importance = 75.5f,
                      .optimalValue = 42.25f});
    SetField(choices.name, "SAMPLE");
    SetField(choices.reserved1, "first reserved");
    Choice* x = AddChoice(choices, "  A", "ALPHA");
    x->reserved[24] = 0x44;
    AddCell(*x, "  a", 120, 100);
    AddCell(*x, "  b", 40, 40);
    Choice* y = AddChoice(choices, "  B", "BETA");
    AddCell(*y, "  b", -1.5f, -2.5f);
    AddChoice(choices, "  C", "GAMMA");
  }

  std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> image;
    EXPECT_TRUE(EncodeModelFile(model, choices, image));
    return image;
  }

  bool Load(const std::vector<std::uint8_t>& image, std::size_t length = SIZE_MAX) {
    MemorySource source(image, length);
    return LoadModel(source, loaded, loadedChoices);
  }

  Model model;
  ChoiceSet choices;
  Model loaded;
  ChoiceSet loadedChoices;
};

TEST_F(Records, ResetReleasesEverythingAndNamesBothRecords) {
  {
    ScopedMemoryBudget budget(100000);
    BuildSample();
    ResetChoiceSet(choices, "NEW");
    ResetModel(model, "NEW");
    // Everything allocated was given back.
    EXPECT_TRUE(MemoryAvailable(100000));
    EXPECT_FALSE(MemoryAvailable(100001));
  }
  EXPECT_EQ(model.name.view(), "NEW");
  EXPECT_EQ(choices.name.view(), "NEW");
  EXPECT_EQ(model.title.view(), "");
  EXPECT_EQ(choices.reserved1.view(), "");
  EXPECT_EQ(model.factors, nullptr);
  EXPECT_EQ(model.goalLines, nullptr);
  EXPECT_EQ(choices.choices, nullptr);
  ResetChoiceSet(choices, "NEW");  // an empty model: nothing to release
  ResetModel(model, "NEW");
  EXPECT_EQ(model.factors, nullptr);
}

TEST_F(Records, FindTakesTheFirstMatchWithOrWithoutAnIndex) {
  // Enough factors for the index to be built; "  b" appears twice.
  std::vector<Factor*> added;
  for (int i = 0; i < 40; ++i) {
    added.push_back(AddFactor(model, {.code = NthCode(i % 30, 'a'), .name = "F"}));
  }
  Factor* firstB = added[1];
  EXPECT_EQ(FindFactor(model, "  b"), firstB);
  EXPECT_EQ(FindFactor(model, "zzz"), nullptr);
  {
    ScopedFactorIndex index(model);
    EXPECT_EQ(FindFactor(model, "  b"), firstB);
    EXPECT_EQ(FindFactor(model, " ad"), added[29]);
    EXPECT_EQ(FindFactor(model, "zzz"), nullptr);
    Model other;  // another model is not answered from this index
    AddFactor(other, {.code = "  b", .name = "B"});
    EXPECT_EQ(FindFactor(other, "  b"), other.factors);
    ResetModel(other, "");
  }
  Choice* first = AddChoice(choices, "  A", "ONE");
  AddChoice(choices, "  A", "TWO");
  EXPECT_EQ(FindChoice(choices, "  A"), first);
  EXPECT_EQ(FindChoice(choices, "  B"), nullptr);
  AddCell(*first, "  c", 1, 1);
  DataCell* second = AddCell(*first, "  b", 2, 2);
  AddCell(*first, "  b", 3, 3);
  EXPECT_EQ(FindCell(*first, "  b"), second);
  // Enough cells for the choice's index; only that choice is answered from it.
  for (int i = 0; i < 30; ++i) AddCell(*first, NthCode(i, 'a'), 4, 4);
  Choice* other = first->next;
  DataCell* otherB = AddCell(*other, "  b", 5, 5);
  {
    ScopedCellIndex index(*first);
    EXPECT_EQ(FindCell(*first, "  b"), second);
    EXPECT_EQ(FindCell(*first, " ad")->high, 4);
    EXPECT_EQ(FindCell(*first, "zzz"), nullptr);
    EXPECT_EQ(FindCell(*other, "  b"), otherB);
  }
  EXPECT_EQ(FindCell(*first, "  b"), second);
}

TEST_F(Records, NavigationStopsAtBothEnds) {
  Factor* a = AddFactor(model, {.code = "  a", .name = "A"});
  Factor* b = AddFactor(model, {.code = "  b", .name = "B"});
  Factor* c = AddFactor(model, {.code = "  c", .name = "C"});
  Factor stray;
  EXPECT_EQ(PreviousFactor(model, b), a);
  EXPECT_EQ(PreviousFactor(model, a), a);
  EXPECT_EQ(PreviousFactor(model, &stray), &stray);
  EXPECT_EQ(PreviousFactor(model, nullptr), nullptr);
  EXPECT_EQ(NextFactor(b), c);
  EXPECT_EQ(NextFactor(c), c);
  EXPECT_EQ(NextFactor(nullptr), nullptr);

  Choice* x = AddChoice(choices, "  A", "X");
  Choice* y = AddChoice(choices, "  B", "Y");
  EXPECT_EQ(PreviousChoice(choices, y), x);
  EXPECT_EQ(PreviousChoice(choices, x), x);
  EXPECT_EQ(NextChoice(x), y);
  EXPECT_EQ(NextChoice(y), y);
}

TEST_F(Records, BlockOffsetsAreThoseOfTheFile) {
  BuildSample();
  const std::vector<std::uint8_t> image = Image();
  ASSERT_EQ(image.size(), 24u + 71 + 2 * 62 + 63 + 3 * 61 + 3 * 18 + 2 * 60);
  auto at = [&](std::size_t offset, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(image.data()) + offset, size);
  };
  auto real = [&](std::size_t offset) {
    float v;
    std::memcpy(&v, image.data() + offset, 4);  // the test machine is little-endian
    return v;
  };
  EXPECT_EQ(at(0, 8), std::string("\x02\x00\x03\x00\x03\x00\x02\x00", 8));
  EXPECT_EQ(at(24, 7), std::string("SAMPLE\0", 7));
  EXPECT_EQ(at(24 + 9, 18), "A sample decision\0"s);
  const std::size_t f0 = 95;
  EXPECT_EQ(at(f0, 8), std::string("  aPrice", 8));
  EXPECT_EQ(image[f0 + 28], 0x11);
  EXPECT_EQ(image[f0 + 29], 2);  // LV
  EXPECT_EQ(real(f0 + 30), 50.0f);
  EXPECT_EQ(image[f0 + 37], 0x22);
  EXPECT_EQ(real(f0 + 38), 200.0f);
  EXPECT_EQ(real(f0 + 42), 10.0f);
  EXPECT_EQ(image[f0 + 56], 0x33);
  EXPECT_EQ(image[f0 + 57], 1);
  EXPECT_EQ(real(f0 + 62 + 46), 42.25f);
  const std::size_t set = 95 + 2 * 62;
  EXPECT_EQ(at(set + 9, 15), "first reserved\0"s);
  const std::size_t c0 = set + 63;
  EXPECT_EQ(at(c0, 8), "  AALPHA");
  EXPECT_EQ(image[c0 + 52], 0x44);
  const std::size_t d0 = c0 + 3 * 61;
  EXPECT_EQ(at(d0, 6), "  a  A");
  EXPECT_EQ(real(d0 + 6), 120.0f);
  EXPECT_EQ(real(d0 + 10), 100.0f);
  EXPECT_EQ(at(d0 + 2 * 18, 6), "  b  B");
  const std::size_t g0 = d0 + 3 * 18;
  EXPECT_EQ(at(g0, 13), "Choose well.\0"s);
}

TEST_F(Records, LoadReadsEveryFieldAndCarriesReservedBytes) {
  BuildSample();
  std::vector<std::uint8_t> image = Image();
  // Links left over from the writing program: ignored, except the reserved one.
  for (std::size_t offset : {24 + 59, 24 + 63, 95 + 58, 95 + 62 + 58}) image[offset] = 0xAB;
  image[24 + 67] = 0x5C;
  SetField(loaded.title, "old");
  AddFactor(loaded, {.code = "  z", .name = "Old factor"});
  AddGoalLine(loaded, "Old line");
  AddChoice(loadedChoices, "  Z", "OLD");

  ASSERT_TRUE(Load(image));
  EXPECT_EQ(loaded.name.view(), "SAMPLE");
  EXPECT_EQ(loaded.title.view(), "A sample decision");
  EXPECT_EQ(loaded.reservedLink, 0x5Cu);
  ASSERT_EQ(Count(loaded.factors), 2u);
  const Factor& price = *loaded.factors;
  EXPECT_EQ(CodeText(price.code), "  a");
  EXPECT_EQ(price.name.view(), "Price");
  EXPECT_EQ(price.type, FactorType::LV);
  EXPECT_EQ(price.importance, 50.0f);
  EXPECT_EQ(price.maxLimit, 200.0f);
  EXPECT_EQ(price.minLimit, 10.0f);
  EXPECT_EQ(price.limited, 1);
  EXPECT_EQ(price.reserved1, 0x11);
  EXPECT_EQ(price.reserved2[3], 0x22);
  EXPECT_EQ(price.reserved3[6], 0x33);
  const Factor& quality = *price.next;
  EXPECT_EQ(quality.name.view(), std::string(25, 'Q'));  // full field, no terminator
  EXPECT_EQ(quality.optimalValue, 42.25f);
  EXPECT_EQ(quality.importance, 75.5f);

  EXPECT_EQ(loadedChoices.name.view(), "SAMPLE");
  EXPECT_EQ(loadedChoices.reserved1.view(), "first reserved");
  ASSERT_EQ(Count(loadedChoices.choices), 3u);
  const Choice& alpha = *loadedChoices.choices;
  EXPECT_EQ(alpha.name.view(), "ALPHA");
  EXPECT_EQ(alpha.reserved[24], 0x44);
  ASSERT_EQ(Count(alpha.cells), 2u);
  EXPECT_EQ(alpha.cells->high, 120.0f);
  EXPECT_EQ(alpha.cells->low, 100.0f);
  const Choice& beta = *alpha.next;
  ASSERT_EQ(Count(beta.cells), 1u);
  EXPECT_EQ(CodeText(beta.cells->choiceCode), "  B");
  EXPECT_EQ(beta.cells->low, -2.5f);
  EXPECT_EQ(beta.next->cells, nullptr);

  ASSERT_EQ(Count(loaded.goalLines), 2u);
  EXPECT_EQ(loaded.goalLines->text.view(), "Choose well.");
  EXPECT_EQ(loaded.goalLines->next->text.view(), std::string(60, 'g'));
}

TEST_F(Records, LoadFileFromDisk) {
  BuildSample();
  // Named after the process: other checkouts may run this suite at the same time.
  const auto path = std::filesystem::temp_directory_path() /
                    ("pncase_test_" + std::to_string(::getpid()) + ".PNM");
  ASSERT_TRUE(WriteModelFile(path.string(), model, choices));
  EXPECT_TRUE(LoadModelFile(path.string(), loaded, loadedChoices));
  EXPECT_EQ(Count(loadedChoices.choices), 3u);
  std::filesystem::remove(path);
  SetField(loaded.title, "kept");
  EXPECT_FALSE(LoadModelFile(path.string(), loaded, loadedChoices));  // missing: unchanged
  EXPECT_EQ(loaded.title.view(), "kept");
  EXPECT_EQ(Count(loadedChoices.choices), 3u);
}

// A file on disk larger than the reader's buffer and than one read of a
// section, whole and cut inside each section: the same model as the image
// read from memory with the same cut.
TEST_F(Records, LargeFileOnDiskLoadsAsItsImage) {
  constexpr std::size_t kChoices = 120, kFactors = 70, kCells = kChoices * kFactors;
  GenerateModel(model, choices, kChoices, kFactors);
  const std::vector<std::uint8_t> image = Image();
  const auto path = std::filesystem::temp_directory_path() /
                    ("pncase_large_" + std::to_string(::getpid()) + ".PNM");
  const std::size_t cellsStart = 24 + 71 + kFactors * 62 + 63 + kChoices * 61;
  for (std::size_t cut :
       {image.size(), cellsStart + kCells * 18 * 9 / 10 + 5, std::size_t{24 + 71 + 62 * 10 + 3},
        cellsStart + 900 * 18, cellsStart + kCells * 18}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fwrite(image.data(), 1, cut, file);
      std::fclose(file);
    }
    ASSERT_TRUE(Load(image, cut));
    std::vector<std::uint8_t> fromMemory;
    ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, fromMemory));
    ASSERT_TRUE(LoadModelFile(path.string(), loaded, loadedChoices));
    std::vector<std::uint8_t> fromDisk;
    ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, fromDisk));
    EXPECT_EQ(fromDisk, fromMemory);
  }
  std::filesystem::remove(path);
}

// Loading over a model that holds data gives what loading into an empty one
// gives, whole or cut short, larger or smaller than the model it replaces.
TEST_F(Records, LoadOverAModelWithDataAsIntoAnEmptyOne) {
  BuildSample();
  const std::vector<std::uint8_t> small = Image();
  ResetChoiceSet(choices, "");
  ResetModel(model, "");
  GenerateModel(model, choices, 20, 15);
  const std::vector<std::uint8_t> large = Image();
  for (const auto* image : {&small, &large}) {
    for (std::size_t cut : {image->size(), image->size() - 7, image->size() / 2}) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(image->size()));
      ResetChoiceSet(loadedChoices, "");
      ResetModel(loaded, "");
      ASSERT_TRUE(Load(*image, cut));
      std::vector<std::uint8_t> intoEmpty;
      ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, intoEmpty));
      for (const auto* before : {&small, &large}) {
        ASSERT_TRUE(Load(*before));
        ASSERT_TRUE(Load(*image, cut));
        std::vector<std::uint8_t> overData;
        ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, overData));
        EXPECT_EQ(overData, intoEmpty);
      }
    }
  }
}

// Old cells that do not lie in memory in their lists' order (added factor by
// factor, two at a time, some released between): what loads over them is what
// loads into an empty model.
TEST_F(Records, LoadOverCellsScatteredInMemory) {
  GenerateModel(model, choices, 30, 20);
  const std::vector<std::uint8_t> image = Image();
  ASSERT_TRUE(Load(image));
  std::vector<std::uint8_t> intoEmpty;
  ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, intoEmpty));

  ResetChoiceSet(loadedChoices, "");
  ResetModel(loaded, "");
  std::vector<Choice*> old;
  for (std::size_t c = 0; c < 35; ++c)
    old.push_back(AddChoice(loadedChoices, NthCode(c, 'A'), "OLD"));
  std::vector<DataCell*> released;
  for (std::size_t f = 0; f < 26; f += 2) {
    for (std::size_t c = 0; c < old.size(); ++c) {
      AddCell(*old[c], NthCode(f, 'a'), 1, 1);
      DataCell* second = AddCell(*old[c], NthCode(f + 1, 'a'), 2, 2);
      if ((f + c) % 3 == 0) released.push_back(second);
    }
  }
  for (Choice* choice : old) {
    for (DataCell** link = &choice->cells; *link != nullptr;) {
      DataCell* cell = *link;
      if (std::find(released.begin(), released.end(), cell) == released.end()) {
        link = &cell->next;
        continue;
      }
      *link = cell->next;
      DeleteRecord(cell);
    }
  }
  ASSERT_TRUE(Load(image));
  std::vector<std::uint8_t> overScattered;
  ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, overScattered));
  EXPECT_EQ(overScattered, intoEmpty);
}

// A choice's old cells lie one after the other but for one place, at every
// position of a run (values go in several at a time where nothing breaks the
// run): two neighbours swapped in the list, or one cell left out of it.
TEST_F(Records, LoadOverCellsWithOneBreakAtEveryPlace) {
  constexpr std::size_t kValues = 13;
  GenerateModel(model, choices, 2, kValues);
  const std::vector<std::uint8_t> image = Image();
  ASSERT_TRUE(Load(image));
  std::vector<std::uint8_t> intoEmpty;
  ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, intoEmpty));
  for (std::size_t at = 0; at + 1 < kValues; ++at) {
    for (const bool leaveOut : {false, true}) {
      SCOPED_TRACE("break at " + std::to_string(at) +
                   (leaveOut ? ", a cell left out" : ", swapped"));
      ResetChoiceSet(loadedChoices, "");
      ResetModel(loaded, "");
      ASSERT_TRUE(Load(image));
      DataCell** link = &loadedChoices.choices->cells;
      for (std::size_t i = 0; i < at; ++i) link = &(*link)->next;
      DataCell* first = *link;
      DataCell* second = first->next;
      ASSERT_NE(second, nullptr);
      if (leaveOut) {
        *link = second;
        DeleteRecord(first);
      } else {
        first->next = second->next;
        second->next = first;
        *link = second;
      }
      ASSERT_TRUE(Load(image));
      std::vector<std::uint8_t> overBroken;
      ASSERT_TRUE(EncodeModelFile(loaded, loadedChoices, overBroken));
      EXPECT_EQ(overBroken, intoEmpty);
    }
  }
}

// A file cut at any byte: never a crash, and exactly the whole blocks read stay.
TEST_F(Records, FileCutAtEveryByte) {
  BuildSample();
  const std::vector<std::uint8_t> image = Image();
  const std::size_t factorsStart = 95, setStart = factorsStart + 2 * 62,
                    choicesStart = setStart + 63, cellsStart = choicesStart + 3 * 61,
                    linesStart = cellsStart + 3 * 18;
  auto whole = [](std::size_t cut, std::size_t start, std::size_t size, std::size_t count) {
    return cut < start ? 0 : std::min(count, (cut - start) / size);
  };
  for (std::size_t cut = 0; cut <= image.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    ResetChoiceSet(loadedChoices, "OLD");
    ResetModel(loaded, "OLD");
    AddFactor(loaded, {.code = "  q", .name = "Old"});
    const bool takenOver = Load(image, cut);
    if (cut < 24) {
      EXPECT_FALSE(takenOver);
      EXPECT_EQ(loaded.name.view(), "OLD");
      EXPECT_EQ(Count(loaded.factors), 1u);
      continue;
    }
    EXPECT_TRUE(takenOver);
    EXPECT_EQ(Count(loaded.factors), whole(cut, factorsStart, 62, 2));
    const bool setWhole = cut >= choicesStart;
    EXPECT_EQ(loadedChoices.name.view(), setWhole ? "SAMPLE" : "NEW");
    EXPECT_EQ(Count(loadedChoices.choices), whole(cut, choicesStart, 61, 3));
    std::size_t cells = 0;
    for (const Choice* c = loadedChoices.choices; c != nullptr; c = c->next)
      cells += Count(c->cells);
    // The cells attach only once all three choices are in.
    EXPECT_EQ(cells, whole(cut, cellsStart, 18, 3));
    EXPECT_EQ(Count(loaded.goalLines), whole(cut, linesStart, 60, 2));
  }
}

TEST_F(Records, DamagedAndUnusualFiles) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<std::uint8_t>&);
    std::size_t factors, choices, cells, lines;
  };
  const Case cases[] = {
      // The rest of the file read as factors: 544 bytes make 8 whole blocks.
      {"counts larger than the file", [](auto& im) { im[0] = 0xFF, im[1] = 0xFF; }, 8, 0, 0, 0},
      {"more goal lines than stored", [](auto& im) { im[6] = 9; }, 2, 3, 3, 2},
      {"all counts 0", [](auto& im) { std::fill(im.begin(), im.begin() + 8, 0); }, 0, 0, 0, 0},
      {"cell naming no choice", [](auto& im) { im[95 + 124 + 63 + 183 + 18 + 5] = 'Q'; }, 2, 3, 2,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
    BuildSample();
    std::vector<std::uint8_t> image = Image();
    c.damage(image);
    ASSERT_TRUE(Load(image));
    EXPECT_EQ(Count(loaded.factors), c.factors);
    EXPECT_EQ(Count(loadedChoices.choices), c.choices);
    std::size_t cells = 0;
    for (const Choice* ch = loadedChoices.choices; ch != nullptr; ch = ch->next)
      cells += Count(ch->cells);
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(Count(loaded.goalLines), c.lines);
  }
}

TEST_F(Records, CellsAttachToTheFirstChoiceOfTheirCodeInFileOrder) {
  // Two choices coded "  A"; the second choice's cell and a repeated factor
  // value all go to the first, in file order.
  Choice* first = AddChoice(choices, "  A", "FIRST");
  AddCell(*first, "  a", 1, 1);
  AddCell(*first, "  a", 2, 2);
  Choice* twin = AddChoice(choices, "  A", "TWIN");
  AddCell(*twin, "  b", 3, 3);
  ASSERT_TRUE(Load(Image()));
  const Choice& loadedFirst = *loadedChoices.choices;
  ASSERT_EQ(Count(loadedFirst.cells), 3u);
  EXPECT_EQ(loadedFirst.cells->high, 1.0f);
  EXPECT_EQ(loadedFirst.cells->next->high, 2.0f);
  EXPECT_EQ(loadedFirst.cells->next->next->high, 3.0f);
  EXPECT_EQ(loadedFirst.next->cells, nullptr);
}

// Choice codes in any order, repeated or not, and values in any order: each
// value goes to the first choice of its code, in file order, whatever model
// the load replaces.
TEST_F(Records, ValuesFindTheirChoiceWhateverTheOrderOfCodes) {
  std::mt19937 random(8);
  const std::vector<std::string> codes = {"  A", "  B", "  C", " AA", " AB", "ZZZ", "   "};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ResetChoiceSet(choices, "");
    const std::size_t choiceCount = 1 + random() % 12;
    std::vector<std::string> choiceCodes;
    for (std::size_t i = 0; i < choiceCount; ++i) {
      // Ascending runs, repeats and steps back.
      const std::size_t pick =
          round % 3 == 0 ? std::min(i, codes.size() - 1) : random() % codes.size();
      choiceCodes.push_back(codes[pick]);
      AddChoice(choices, codes[pick], "C" + std::to_string(i));
    }
    // Cells written under one choice each, so the image holds them in that
    // order; their choice codes say where they belong.
    std::vector<std::vector<float>> expected(choiceCount);
    Choice* holder = choices.choices;
    const std::size_t cellCount = random() % 40;
    for (std::size_t n = 0; n < cellCount; ++n) {
      const std::string& code = random() % 8 == 0 ? "QQQ" : codes[random() % codes.size()];
      DataCell* cell = AddCell(*holder, "  a", static_cast<float>(n), 0);
      cell->choiceCode = MakeCode(code);
      const auto first = std::find(choiceCodes.begin(), choiceCodes.end(), code);
      if (first != choiceCodes.end()) expected[first - choiceCodes.begin()].push_back(float(n));
    }
    const std::vector<std::uint8_t> image = Image();
    for (const char* into : {"empty", "with data"}) {
      SCOPED_TRACE(into);
      if (std::string(into) == "empty") {
        ResetChoiceSet(loadedChoices, "");
        ResetModel(loaded, "");
      }
      ASSERT_TRUE(Load(image));
      std::size_t i = 0;
      for (const Choice* c = loadedChoices.choices; c != nullptr; c = c->next, ++i) {
        std::vector<float> got;
        for (const DataCell* cell = c->cells; cell != nullptr; cell = cell->next)
          got.push_back(cell->high);
        ASSERT_EQ(got, expected[i]) << "choice " << i << " coded '" << choiceCodes[i] << "'";
      }
      ASSERT_EQ(i, choiceCount);
    }
  }
}

// Values of two choices in turns: each choice takes its own in file order,
// loaded into an empty model and over one with data.
TEST_F(Records, ValuesOfChoicesInTurnsKeepTheirFileOrder) {
  Choice* a = AddChoice(choices, "  A", "FIRST");
  AddCell(*a, "  a", 1, 1);
  AddCell(*a, "  b", 2, 2);
  Choice* b = AddChoice(choices, "  B", "SECOND");
  AddCell(*b, "  a", 3, 3);
  AddCell(*b, "  b", 4, 4);
  std::vector<std::uint8_t> image = Image();
  const std::size_t cellsStart = 24 + 71 + 63 + 2 * 61;
  // A1 A2 B1 B2 becomes A1 B1 A2 B2.
  std::swap_ranges(image.begin() + cellsStart + 18, image.begin() + cellsStart + 36,
                   image.begin() + cellsStart + 36);
  for (const char* into : {"empty", "with data"}) {
    SCOPED_TRACE(into);
    ASSERT_TRUE(Load(image));
    std::vector<float> first, second;
    for (const DataCell* c = loadedChoices.choices->cells; c != nullptr; c = c->next)
      first.push_back(c->high);
    for (const DataCell* c = loadedChoices.choices->next->cells; c != nullptr; c = c->next)
      second.push_back(c->high);
    EXPECT_EQ(first, (std::vector<float>{1, 2}));
    EXPECT_EQ(second, (std::vector<float>{3, 4}));
  }
}

TEST_F(Records, OddValuesAreCarriedAsRead) {
  Factor* f = AddFactor(model, {.code = "  a", .name = "Odd", .importance = NAN});
  f->type = static_cast<FactorType>(200);
  f->maxLimit = INFINITY;
  Choice* c = AddChoice(choices, "  A", "X");
  AddCell(*c, "  a", NAN, -INFINITY);
  std::vector<std::uint8_t> image = Image();
  std::memcpy(image.data() + 24, "ABCDEFGHI", 9);  // a name without a NUL
  ASSERT_TRUE(Load(image));
  EXPECT_EQ(loaded.name.view(), "ABCDEFGHI");
  EXPECT_EQ(static_cast<int>(loaded.factors->type), 200);
  EXPECT_TRUE(std::isnan(loaded.factors->importance));
  EXPECT_TRUE(std::isinf(loaded.factors->maxLimit));
  EXPECT_TRUE(std::isnan(loadedChoices.choices->cells->high));
}

TEST_F(Records, ModelBlockCutShortTakesOverWithoutMixingOldAndNew) {
  BuildSample();
  SetField(loaded.name, "OLDNAME");
  SetField(loaded.title, "Old title that is long");
  AddFactor(loaded, {.code = "  q", .name = "Old"});
  ASSERT_TRUE(Load(Image(), 24 + 3));
  EXPECT_EQ(loaded.name.view(), "SAM");
  EXPECT_EQ(loaded.title.view(), "");
  EXPECT_EQ(loaded.factors, nullptr);
  EXPECT_EQ(loadedChoices.name.view(), "NEW");
}

TEST_F(Records, RecordsWithoutMemoryAreSkippedAndLoadingGoesOn) {
  BuildSample();
  const std::vector<std::uint8_t> image = Image();
  {
    // Room for one factor and one goal line's worth of bytes, not for more factors.
    ScopedMemoryBudget budget(sizeof(Factor));
    ASSERT_TRUE(Load(image));
    EXPECT_EQ(Count(loaded.factors), 1u);
    EXPECT_EQ(Count(loadedChoices.choices), 0u);
    EXPECT_EQ(loadedChoices.name.view(), "SAMPLE");  // later sections were still read
    ResetChoiceSet(loadedChoices, "");
    ResetModel(loaded, "");
  }
}

TEST_F(Records, LargestSectionsLoadWhole) {
  // 65,535 choices and as many cells, each cell for the last choice: the loader
  // must neither search the choice list nor walk the cell list per value.
  std::vector<std::uint8_t> image(24 + 71 + 63, 0);
  image[2] = 0xFF, image[3] = 0xFF, image[4] = 0xFF, image[5] = 0xFF;
  std::uint8_t block[61] = {};
  for (std::size_t n = 0; n < 65535; ++n) {
    // Codes beyond the 3-letter ones repeat; the first holder wins.
    const std::string code = NthCode(n % 18278, 'A');
    std::memcpy(block, code.data(), 3);
    image.insert(image.end(), block, block + 61);
  }
  const std::string last = NthCode(18277, 'A');
  std::uint8_t cell[18] = {'x', 'y', 'z'};
  std::memcpy(cell + 3, last.data(), 3);
  for (std::size_t n = 0; n < 65535; ++n) image.insert(image.end(), cell, cell + 18);
  ASSERT_TRUE(Load(image));
  EXPECT_EQ(Count(loadedChoices.choices), 65535u);
  const Choice* holder = FindChoice(loadedChoices, last);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(Count(holder->cells), 65535u);
}

}  // namespace
}  // namespace pn
