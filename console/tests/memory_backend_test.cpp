// The in-memory backend's key script and virtual clock.
#include "console/memory_backend.hpp"

#include <gtest/gtest.h>

namespace zk {
namespace {

using Ms = MemoryBackend::Ms;

TEST(MemoryBackend, ScriptedKeysBecomeAvailableAtTheirTime) {
  MemoryBackend backend;
  backend.keys({'a'});
  // The script is played against the virtual clock, so neither key counts as waiting until 30 ms
  // have passed.
  backend.keysAt(Ms(30), {'b', 'c'});
  EXPECT_TRUE(backend.keyWaiting());
  EXPECT_EQ(backend.readKey(), 'a');
  EXPECT_FALSE(backend.keyWaiting());
  backend.sleepUntil(backend.now() + Ms(30));
  EXPECT_TRUE(backend.keyWaiting());
  EXPECT_EQ(backend.queuedKeys(), 2u);
}

TEST(MemoryBackend, ReadingAKeyNotYetTypedAdvancesTheClockToIt) {
  MemoryBackend backend;
  backend.keysAt(Ms(250), {'x'});
  EXPECT_EQ(backend.readKey(), 'x');
  EXPECT_EQ(backend.elapsed(), Ms(250));
  // With the script used up there is nothing to advance to, so the read throws instead of
  // blocking.
  EXPECT_THROW(backend.readKey(), ScriptExhausted);
}

TEST(MemoryBackend, SleepNeverMovesTheClockBack) {
  MemoryBackend backend;
  backend.sleepUntil(backend.now() + Ms(40));
  // This deadline is 30 ms, already behind the clock at 40 ms, so it changes nothing.
  backend.sleepUntil(backend.now() - Ms(10));
  EXPECT_EQ(backend.elapsed(), Ms(40));
}

TEST(MemoryBackend, DiscardDropsOnlyTheKeysAlreadyTyped) {
  MemoryBackend backend;
  backend.keys({'a', 'b'});
  backend.keysAt(Ms(10), {'c'});
  backend.discardKeys();
  EXPECT_FALSE(backend.keyWaiting());
  EXPECT_EQ(backend.readKey(), 'c');
}

TEST(MemoryBackend, RowTextAndColoursTakeTheSameColumnRange) {
  Screen screen;
  screen.moveCursor(2, 1);
  screen.setForeground(14);
  screen.setBackground(1);
  for (std::uint8_t glyph : {201, 205, 2}) screen.put(glyph);
  // The three glyphs fill columns 2 to 4; column 1 keeps the starting 7 on 0. Colours read back as
  // one hex digit a cell, so 14 is e.
  EXPECT_EQ(rowText(screen, 1, 1, 4), " ╔═☻");
  EXPECT_EQ(rowForegrounds(screen, 1, 1, 4), "7eee");
  EXPECT_EQ(rowBackgrounds(screen, 1, 1, 4), "0111");
  // The range is cut at column 40, so 38 to 99 gives three cells.
  EXPECT_EQ(rowText(screen, 1, 38, 99), "   ");
  EXPECT_EQ(rowForegrounds(screen, 1, 38, 99), "777");
}

}  // namespace
}  // namespace zk
