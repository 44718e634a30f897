#include "addinrt/key_translation.h"

#include <gtest/gtest.h>

namespace addinrt {
namespace {

TEST(TranslateKeyTest, ExtendedKeysAndTheThreeRedirections) {
  struct Case {
    uint16_t key;
    uint8_t ch;
  };
  const Case builtIn[] = {
      {0x3A00, 0x05}, {0x3D00, 0x18}, {0x3B00, 0x13}, {0x3C00, 0x04}, {0x3600, 0x12},
      {0x3700, 0x03}, {0x3E00, 0x01}, {0xAE00, 0x06}, {0x3900, 0x07}, {0x6200, 0x00},  // F1: no character
      {0x0041, 'A'},  {0x0005, 0x05},                                                  // CTRL+E passes as cursor up
      {0x0D0D, 0x0D}, {0x1B1B, 0x1B},  // mouse codes: the character in the low byte
  };
  for (const Case& c : builtIn) {
    const TranslatedKey t = TranslateKey(c.key, kBuiltInKeys);
    EXPECT_EQ(t.ch, c.ch) << std::hex << c.key;
    EXPECT_EQ(t.scan, c.key >> 8);
    EXPECT_FALSE(t.special);
  }

  // Move up bound to CTRL+H follows the back-space binding; a rebound
  // close key takes ESC and the mouse's 1B1Bh alike.
  KeyCodes map = kBuiltInKeys;
  map[kMoveUp] = 0x08;
  map[kBackSpace] = 0x10;
  map[kCloseWindow] = 0x11;
  const Case rebound[] = {{0x3A00, 0x10}, {0x0008, 0x10}, {0x001B, 0x11}, {0x1B1B, 0x11}};
  for (const Case& c : rebound) EXPECT_EQ(TranslateKey(c.key, map).ch, c.ch) << std::hex << c.key;

  const TranslatedKey special = TranslateKey(kSpecialKey, kBuiltInKeys);
  EXPECT_TRUE(special.special);
  EXPECT_EQ(special.ch, 0);
}

TEST(ResolveSpecialKeyTest, OnlyGrphAloneWithTheCharacter81) {
  struct Case {
    uint16_t key;
    bool shift, ctrl, grph;
    uint16_t result;
  };
  const Case cases[] = {
      {0x0081, false, false, true, kSpecialKey},
      {0x0081, true, false, true, 0x0081},
      {0x0081, false, true, true, 0x0081},
      {0x0081, false, false, false, 0x0081},
      {0x0082, false, false, true, 0x0082},
      {0x8100, false, false, false, 0x8100},  // a handler's special key passes as it is
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveSpecialKey(c.key, c.shift, c.ctrl, c.grph), c.result) << std::hex << c.key;
}

}  // namespace
}  // namespace addinrt
