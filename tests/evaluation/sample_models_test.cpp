// The sample models that ship: each loads whole, and between them they use
// every factor type a user can choose. Which advice they give is the
// advisor's sample test (tests/advisor/sample_models_test.cpp), against the
// advisor itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/pncase.h"
#include "tests/support/sample_models.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

// Follows `next` to the null that ends the list, so it serves any node type with such a link; a
// null head counts as 0.
template <class Node>
std::size_t Count(const Node* head) {
  std::size_t n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

TEST(SampleModels, EachLoadsWholeAndTogetherTheyUseEveryFactorType) {
  const std::vector<fs::path> files = testing::SampleModelFiles();
  ASSERT_GE(files.size(), 6u);
  std::set<int> types;
  bool ranges = false, exact = false, limitedNumeric = false, unlimited = false;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The span below takes exactly 24 bytes from the buffer, so a shorter file has to end the test
    // here.
    ASSERT_GE(bytes.size(), 24u);
    ModelFileHeader header;
    DecodeHeader(
        std::span<const std::uint8_t, 24>(reinterpret_cast<const std::uint8_t*>(bytes.data()), 24),
        header);

    ASSERT_TRUE(LoadModelFile(file.string()));
    const Model& model = OpenModel();
    // The name is compared as eight characters padded with blanks: a file stem of CAR becomes CAR
    // and five blanks, and a longer stem counts by its first eight.
    EXPECT_EQ(std::string(model.name.chars, 8), (file.stem().string() + "        ").substr(0, 8));
    EXPECT_GT(::strnlen(model.title.chars, 50), 0u);
    EXPECT_GE(Count(model.goalLines), 3u);
    EXPECT_EQ(Count(model.goalLines), header.goalLineCount);
    EXPECT_EQ(Count(model.factors), header.factorCount);
    EXPECT_EQ(Count(OpenChoices().choices), header.choiceCount);
    EXPECT_GE(header.factorCount, 5);
    EXPECT_LE(header.factorCount, 12);
    EXPECT_GE(header.choiceCount, 3);
    EXPECT_LE(header.choiceCount, 8);
    std::size_t cells = 0;
    // Cells hang from their choices, so the header's total is checked against the sum over these
    // lists.
    for (const Choice* c = OpenChoices().choices; c != nullptr; c = c->next) {
      cells += Count(c->cells);
      for (const DataCell* d = c->cells; d != nullptr; d = d->next) {
        (d->high == d->low ? exact : ranges) = true;
      }
    }
    EXPECT_EQ(cells, header.dataCellCount);
    for (const Factor* f = model.factors; f != nullptr; f = f->next) {
      types.insert(static_cast<int>(f->type));
      // Relies on the numeric types standing in the enumeration up to OV. For the others this is
      // false, and the |= below leaves both flags as they were.
      const bool numeric = f->type <= FactorType::OV;
      (f->limited != 0 ? limitedNumeric : unlimited) |= numeric;
    }
  }
  ResetOpenModel("NEW");
  // Equality fails both ways: when a listed type is unused and when a sample uses an unlisted one,
  // such as 4.
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(ranges && exact && limitedNumeric && unlimited);
}

}  // namespace
}  // namespace pn
