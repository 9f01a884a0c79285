// Which first-show hints are still due, from the progress store's flags.
#include "play/Tutorial.h"

#include "board/BubbleKinds.h"
#include "unit/data/StoreFixture.h"

namespace {

using TutorialTest = StoreFixture;

TEST_F(TutorialTest, EachHintedKindReadsItsOwnFlag) {
  // A new player has every hint ahead of them; other kinds never have one.
  for (int kind : {BubbleKind::Sign, BubbleKind::Timer, BubbleKind::Nest, BubbleKind::Virus})
    EXPECT_TRUE(Tutorial::isFirstShow(kind)) << kind;
  for (int kind : {BubbleKind::Plain, BubbleKind::Bomb, BubbleKind::Fragile, BubbleKind::None, 99})
    EXPECT_FALSE(Tutorial::isFirstShow(kind)) << kind;

  struct Case {
    int shown;  // the flag cleared
    int kind;   // the one kind whose hint is no longer due
  };
  const Case cases[] = {{0, BubbleKind::Sign}, {1, BubbleKind::Timer}, {2, BubbleKind::Nest}, {3, BubbleKind::Virus}};
  for (const Case& c : cases) {
    std::vector<bool> flags(4, true);
    flags[static_cast<size_t>(c.shown)] = false;
    getDataManager()->setFirstShow(flags);
    reopen();
    for (int kind : {BubbleKind::Sign, BubbleKind::Timer, BubbleKind::Nest, BubbleKind::Virus})
      EXPECT_EQ(Tutorial::isFirstShow(kind), kind != c.kind) << "flag " << c.shown << ", kind " << kind;
  }
}

}  // namespace
