// The line editor's lead bytes against the code page's: two rules on
// purpose, apart only at FDh-FFh.

#include <gtest/gtest.h>

#include "addinrt/sjis_text.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

TEST(LeadBytesTest, TheLineEditorsSetRunsToFFhTheCodePagesStopsAtFCh) {
  const struct {
    uint8_t byte;
    bool editor, codePage;
  } cases[] = {{0x80, false, false}, {0x81, true, true},  {0x9F, true, true},
               {0xA0, false, false}, {0xDF, false, false}, {0xE0, true, true},
               {0xFC, true, true},   {0xFD, true, false},  {0xFE, true, false},
               {0xFF, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsLeadByte(c.byte), c.editor) << std::hex << int{c.byte};
    EXPECT_EQ(util::IsCp932LeadByte(c.byte), c.codePage) << std::hex << int{c.byte};
  }
}

}  // namespace
}  // namespace addinrt
