#include "play/Tutorial.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "board/BubbleKinds.h"
#include "data/DataManager.h"

namespace {
// Kind and flag, in the order of the stored flags.
constexpr std::array<std::pair<int, int>, 4> kHinted{
    {{BubbleKind::Sign, 0}, {BubbleKind::Timer, 1}, {BubbleKind::Nest, 2}, {BubbleKind::Virus, 3}}};

// The first-show flag of a kind, if it has one.
std::optional<int> flagOf(int kind) {
  for (const auto& [k, flag] : kHinted)
    if (k == kind) return flag;
  return std::nullopt;
}

}  // namespace

bool Tutorial::isFirstShow(int kind) const {
  const std::optional<int> flag = flagOf(kind);
  if (!flag) return false;
  const std::vector<bool> flags = getDataManager()->getFirstShow();
  return static_cast<size_t>(*flag) < flags.size() && flags[static_cast<size_t>(*flag)];
}
