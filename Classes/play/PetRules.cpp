/*
 * Decides which pets join a run, which one acts, how many uses it has left and which cells its
 * skill hits. Picks, read from text or from the stored pets, become records in petList; pickActor
 * chooses among these, and hasUse and spendUse keep their counts. Chance enters only through the
 * caller's IndexDraw, so equal draws give equal results. The functions that choose cells leave the
 * board unchanged; clearUpWithPet is the one that removes bubbles.
 */
#include "play/PetRules.h"

#include <algorithm>
#include <numeric>

#include "data/DataManager.h"

namespace PetRules {

namespace {

// Swaps each item with one at or before its own place. draw(n) must return 0 to n - 1, or the
// index leaves the list.
template <class T>
void shuffle(std::vector<T>& items, const IndexDraw& draw) {
  for (size_t i = 1; i < items.size(); ++i)
    std::swap(items[i], items[static_cast<size_t>(draw(static_cast<int>(i + 1)))]);
}

std::vector<int> shuffledColumns(const IndexDraw& draw) {
  std::vector<int> cols(BOARD_COLS);
  std::iota(cols.begin(), cols.end(), 0);
  shuffle(cols, draw);
  return cols;
}

// Accepts one or two digits, so the sum cannot overflow. out is written only on success; signs and
// spaces are refused.
bool parseNumber(const std::string& text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 2) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

PetSkill skillOf(int id) {
  switch (id) {
    case PetId::Aim: return PetSkill::AimLine;
    case PetId::Clear: return PetSkill::Clear;
    case PetId::Rise: return PetSkill::Rise;
    case PetId::Mark: return PetSkill::Mark;
    default: return PetSkill::HandOver;
  }
}

// Aim-line and clear pets are not counted even if they have a limit, so spendUse leaves them
// alone.
bool PetRecord::counted() const {
  return limit != kUnlimited && skillOf(id) != PetSkill::AimLine && skillOf(id) != PetSkill::Clear;
}

int PetRecord::usesLeft() const { return counted() ? limit - used : kUnlimited; }

// For a counted pet with limit 3 and 1 use spent this is 2; an uncounted one shows its limit
// itself.
int PetRecord::shown() const { return counted() ? usesLeft() : limit; }

std::vector<PetRecord> petList(const std::vector<PetPick>& picks) {
  std::vector<PetRecord> out;
  for (const PetPick& p : picks) {
    if (static_cast<int>(out.size()) == kMaxPets) break;
    PetRecord r;
    r.id = p.id;
    r.limit = DataManager::getFishLimit(p.id, p.level);
    r.odds = DataManager::getFishOdds(p.level);
    // The slot keeps the pet's place in the list, which its index no longer tells once pickActor
    // has shuffled the records.
    r.slot = static_cast<int>(out.size());
    out.push_back(r);
  }
  return out;
}

std::vector<PetPick> activePets(const std::vector<bool>& active, const std::vector<int>& levels) {
  std::vector<PetPick> out;
  // The index is the pet's id, and the shorter list ends the loop.
  for (size_t id = 0; id < active.size() && id < levels.size(); ++id) {
    if (!active[id] || levels[id] < 1) continue;
    if (static_cast<int>(out.size()) == kMaxPets) break;
    out.push_back({static_cast<int>(id), levels[id]});
  }
  return out;
}

// Reads items such as "3:2,5": pet 3 at level 2, and pet 5 with level 0, meaning none given, which
// pickLevel fills in. One bad, repeated or surplus item rejects the whole text.
std::optional<std::vector<PetPick>> parsePets(const std::string& text) {
  std::vector<PetPick> picks;
  size_t from = 0;
  // The <= lets an empty text or a trailing comma produce an empty item, which parseNumber then
  // refuses.
  while (from <= text.size()) {
    size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(from, comma - from);
    const size_t colon = item.find(':');
    PetPick pick{0, 0};
    if (!parseNumber(item.substr(0, colon), 0, DataManager::kPetCount - 1, pick.id)) return std::nullopt;
    if (colon != std::string::npos &&
        !parseNumber(item.substr(colon + 1), 1, DataManager::kMaxPetLevel, pick.level))
      return std::nullopt;
    const bool repeated = std::any_of(picks.begin(), picks.end(), [&](const PetPick& p) { return p.id == pick.id; });
    if (repeated || picks.size() == kMaxPets) return std::nullopt;
    picks.push_back(pick);
    from = comma + 1;
  }
  return picks;
}

int pickLevel(const PetPick& pick, int storedLevel) {
  if (pick.level >= 1) return pick.level;
  return storedLevel >= 1 ? storedLevel : 1;
}

// Each pet in shuffled order rolls 1 to 100, and the first to succeed acts; odds of 0.08 succeed
// on 1 to 8. The result is an index into the list as now reordered, or -1 if none succeeds.
// Remaining uses are not looked at here.
int pickActor(std::vector<PetRecord>& pets, const IndexDraw& draw) {
  shuffle(pets, draw);
  for (size_t i = 0; i < pets.size(); ++i) {
    const int roll = draw(100) + 1;
    // In float, as the odds are stored: 0.08f * 100 is exactly 8.
    const float needed = pets[i].odds * 100.0f;
    if (static_cast<float>(roll) <= needed) return static_cast<int>(i);
  }
  return -1;
}

bool hasUse(const PetRecord& pet) { return !pet.counted() || pet.used < pet.limit; }

void spendUse(PetRecord& pet) {
  if (pet.counted()) ++pet.used;
}

PetBubble petBubble(int id) {
  switch (id) {
    case PetId::Bomb: return {BubbleKind::Bomb, 1};
    case PetId::Steel: return {BubbleKind::Steel, 1};
    default: return {BubbleKind::Plain, BubbleColor::Rainbow};
  }
}

std::vector<RowCol> removeRandBubble(const BoardModel& board, int count, const IndexDraw& draw) {
  std::vector<RowCol> out;
  if (count <= 0) return out;
  // Starts at the bottom and uses up a row, in a fresh column order, before going higher. The row
  // topRow itself is left out.
  for (int row = std::min(board.rowMax, BOARD_ROWS - 1); row > board.topRow; --row) {
    for (int col : shuffledColumns(draw)) {
      if (!board.occupied({row, col})) continue;
      out.push_back({row, col});
      if (static_cast<int>(out.size()) == count) return out;
    }
  }
  // All or nothing: with fewer bubbles than count, the ones found are dropped and the list is
  // empty.
  return {};
}

std::vector<RowCol> removeSameBubbles(const BoardModel& board, int color, const BoardGeometry& geometry,
                                      const PositionFn& positionOf) {
  // Bubbles more than two radii above the top of the field are left out, even if the colour fits.
  const float maxY = geometry.fieldTop() + 2 * geometry.radius;
  std::vector<RowCol> out;
  for (int row = std::min(board.rowMax, BOARD_ROWS - 1); row >= std::max(board.topRow, 0); --row) {
    for (int col = 0; col < BOARD_COLS; ++col) {
      const BoardCell* c = board.at({row, col});
      if (!c || c->kind != BubbleKind::Plain || c->color != color) continue;
      // positionOf, when given, supplies the position; otherwise it is worked out from the grid.
      const eng::Vec2 p = positionOf ? positionOf({row, col}) : GetPosByRowAndCol(geometry, row, col);
      if (p.y <= maxY) out.push_back({row, col});
    }
  }
  return out;
}

PetClearOutcome clearUpWithPet(BoardModel& board, const std::vector<RowCol>& cells) {
  PetClearOutcome out;
  for (RowCol rc : cells) {
    const BoardCell* c = board.at(rc);
    if (!c || c->empty()) continue;
    // The cell is copied before board.remove, because c points into the board. A cell listed twice
    // is already empty the second time and is skipped.
    PetRemoval r{rc, *c};
    if (isKey(c->kind, c->color)) out.keyHit = true;
    board.remove(rc);
    out.removals.push_back(r);
  }
  return out;
}

}  // namespace PetRules
