// The 110 level tables of the game: each loads, has every row its header asks
// for, and holds only pieces the board knows, with a key on every key level.
#include <gtest/gtest.h>

#include <string>

#include "board/BubbleKinds.h"
#include "board/Grid.h"
#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"

namespace {

// Pieces a level may place on the board (the launcher deals the others).
bool boardPiece(int kind) {
  switch (kind) {
    case BubbleKind::Plain:
    case BubbleKind::Split:
    case BubbleKind::Dye:
    case BubbleKind::Dual:
    case BubbleKind::Nest:
    case BubbleKind::Wall:
    case BubbleKind::Sign:
    case BubbleKind::Fragile:
    case BubbleKind::Laser:
    case BubbleKind::Device:
    case BubbleKind::Virus:
    case BubbleKind::Timer: return true;
    default: return false;
  }
}

class LevelTables : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { eng::FileUtils::instance().setAssetRoot(CORALUNE_SOURCE_ASSETS); }
};

TEST_P(LevelTables, LoadsWithEveryRowAndOnlyBoardPieces) {
  const int n = GetParam();
  const CsvLevel level = CsvManager::GetInst()->loadCsvByLevel(n);
  ASSERT_GE(level.getRowMax(), 1) << "level " << n;
  ASSERT_LE(level.getRowMax(), BOARD_ROWS) << "level " << n;
  EXPECT_GE(level.getLimitType(), 0);
  EXPECT_LE(level.getLimitType(), 2);
  if (level.getLimitType() != 0) {
    EXPECT_GT(level.getTargetLimit(), 0) << "level " << n;
  }
  EXPECT_GT(level.getBasicScore(), 0) << "level " << n;
  int keys = 0, bubbles = 0;
  for (int id = 1; id <= level.getRowMax(); ++id) {
    const auto row = level.getRowByID(id);
    ASSERT_EQ(row.size(), static_cast<size_t>(BOARD_COLS)) << "level " << n << " row " << id;
    for (const auto& cell : row) {
      ASSERT_GE(cell.size(), 2u) << "level " << n << " row " << id;
      if (cell[1] == BubbleColor::None) continue;
      ++bubbles;
      EXPECT_TRUE(boardPiece(cell[0])) << "level " << n << " row " << id << " kind " << cell[0];
      if (isKey(cell[0], cell[1])) ++keys;
    }
  }
  EXPECT_GT(bubbles, 0) << "level " << n;
  if (level.getTargetNeed() <= 0) {
    EXPECT_EQ(keys, 1) << "key level " << n;
  }
  else EXPECT_EQ(keys, 0) << "score level " << n;
}

INSTANTIATE_TEST_SUITE_P(All, LevelTables, ::testing::Range(1, DataManager::kLevelCount + 1));

}  // namespace
