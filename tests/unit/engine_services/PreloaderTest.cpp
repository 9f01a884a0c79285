#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/assets/Preloader.h"

using namespace eng;

namespace {

// A decoder that makes a picture whose width says which source it came from, and
// records the order it was asked in. Sources named "bad*" fail.
struct FakeDecoder {
  std::mutex m;
  std::vector<std::string> order;
  Preloader::Decoder fn() {
    return [this](const std::string& source, Image& out) {
      std::lock_guard lock(m);
      order.push_back(source);
      if (source.starts_with("bad")) return false;
      out.width = static_cast<int>(source.size());
      out.height = 1;
      out.pixels.assign(static_cast<size_t>(out.width), 0xff000000u | static_cast<uint32_t>(order.size()));
      return true;
    };
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(m);
    return order;
  }
};

// Waits for the worker to get through its list (no timing: it ends or the test times out).
void settle(const Preloader& p, size_t decoded) {
  while (p.decodedCount() < decoded) std::this_thread::yield();
}

}  // namespace

TEST(Preloader, DecodesWishesInOrderAndHandsEachOverOnce) {
  FakeDecoder fake;
  Preloader p(fake.fn());
  p.wish({{"a", "a"}, {"bb", "bb"}, {"a", "a"}, {"ccc", "ccc"}});  // "a" twice counts once
  settle(p, 3);
  EXPECT_EQ(fake.asked(), (std::vector<std::string>{"a", "bb", "ccc"}));
  for (const std::string name : {"ccc", "a", "bb"}) {
    std::optional<Image> img = p.take(name);
    ASSERT_TRUE(img) << name;
    EXPECT_EQ(img->width, static_cast<int>(name.size())) << name;
    EXPECT_FALSE(p.wished(name)) << name;
    EXPECT_FALSE(p.take(name)) << name << " was handed over already";
  }
  EXPECT_EQ(p.decodedCount(), 0u);
}

TEST(Preloader, APictureAskedForWhileStillQueuedComesAnyway) {
  FakeDecoder fake;
  Preloader p(fake.fn());
  std::vector<Preloader::Wish> wishes;
  for (int i = 0; i < 40; ++i) wishes.push_back({"n" + std::to_string(i), std::string(static_cast<size_t>(i + 1), 'x')});
  p.wish(wishes);
  // Asked for at once, the last one is still queued or being decoded: it comes anyway.
  std::optional<Image> last = p.take("n39");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->width, 40);
  EXPECT_FALSE(p.take("never wished"));
}

TEST(Preloader, ANewListDropsWhatIsNoLongerWishedAndKeepsTheRest) {
  FakeDecoder fake;
  Preloader p(fake.fn());
  p.wish({{"a", "a"}, {"b", "bb"}});
  settle(p, 2);
  p.wish({{"b", "bb"}, {"c", "ccc"}});
  EXPECT_FALSE(p.wished("a"));
  EXPECT_FALSE(p.take("a"));  // dropped, its memory given back
  ASSERT_TRUE(p.take("c"));
  std::optional<Image> b = p.take("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 2);
  EXPECT_EQ(fake.asked(), (std::vector<std::string>{"a", "bb", "ccc"}));  // "b" not decoded twice
}

TEST(Preloader, AFailedPictureIsLeftToTheCallerAndTheOthersStillCome) {
  FakeDecoder fake;
  Preloader p(fake.fn());
  p.wish({{"broken", "bad"}, {"fine", "fine"}});
  EXPECT_FALSE(p.take("broken"));
  EXPECT_FALSE(p.wished("broken"));
  ASSERT_TRUE(p.take("fine"));
}

TEST(Preloader, ClearingOrEndingMidListIsSafe) {
  FakeDecoder fake;
  {
    Preloader p(fake.fn());
    std::vector<Preloader::Wish> wishes;
    for (int i = 0; i < 200; ++i) wishes.push_back({std::to_string(i), "x"});
    p.wish(wishes);
    p.clear();
    EXPECT_FALSE(p.wished("199"));
    EXPECT_FALSE(p.take("199"));
    p.wish(wishes);  // the worker starts again
    ASSERT_TRUE(p.take("0"));
  }  // ends with work queued: the worker stops after its current picture, and no
     // decoded picture outlives the preloader (LeakSanitizer)
}
