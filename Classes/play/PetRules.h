#pragma once
// Pets in play as plain rules: the pets a run takes, the roll that lets one of
// them act after a landing, and which cells each skill takes or changes. The
// scene (GameMainPets.cpp) plays the sparkles, the hand-overs and the pops.
//
// The scene, after a landing (gameState 3):
//   i = pickActor(pets, draw); nothing acts when i < 0. Otherwise by skillOf(id):
//   AimLine:  show the aim line; hide it after limit seconds unless the limit is -1.
//   Clear:    cells = removeRandBubble(board, limit, draw); when not empty: sparkle,
//             lines, clearUpWithPet, then the fall.
//   HandOver, Rise, Mark: only when hasUse; Mark: cells = removeSameBubbles(...),
//             nothing and no use spent when empty. Then spendUse and show usesLeft.
#include <optional>
#include <string>
#include <vector>

#include "play/BoardRules.h"
#include "play/ReactiveRules.h"  // IndexDraw

namespace PetRules {

inline constexpr int kMaxPets = 3;
inline constexpr int kUnlimited = -1;

namespace PetId {
inline constexpr int Aim = 0;
inline constexpr int Bomb = 1;
inline constexpr int Clear = 2;
inline constexpr int Rainbow = 3;
inline constexpr int Rise = 4;
inline constexpr int Steel = 5;
inline constexpr int Mark = 6;
}  // namespace PetId

enum class PetSkill {
  AimLine,   // the aiming line, for limit seconds (-1: the rest of the run)
  HandOver,  // a bomb, rainbow or steel bubble into the launcher
  Rise,      // the board rises by four diameters
  Clear,     // the limit lowest bubbles go
  Mark,      // every visible plain bubble of the launcher's colour goes
};
PetSkill skillOf(int id);

// A pet taken into a level and the pet level it plays at.
struct PetPick {
  int id = 0;
  int level = 1;
};

// One pet of the run.
struct PetRecord {
  int id = 0;
  int limit = 0;     // seconds (Aim), bubbles at once (Clear), uses in a run (others); -1 unlimited
  float odds = 0;    // chance of acting on one check, 0 to 1
  int slot = 0;      // 0, 1, 2: its place beside the launcher
  int used = 0;      // skills given in this scene's runs
  // Whether its skill is given a limited number of times (Aim and Clear use
  // their limit for something else; -1 is no limit).
  bool counted() const;
  // Skills it may still give in the run; -1 when it is not counted.
  int usesLeft() const;
  // What the count label shows: the uses left, or the limit when not counted.
  int shown() const;
};

// The records of a run: one per pick (at most three, in the order given), slot
// k for the k-th, limits and odds from the catalogue for the pick's level.
std::vector<PetRecord> petList(const std::vector<PetPick>& picks);
// The picks of the stored choice: the active pets in id order at their stored
// levels (at most three; pets not awake are left out).
std::vector<PetPick> activePets(const std::vector<bool>& active, const std::vector<int>& levels);
// A choice written "1,3:5,6": at most three distinct pet ids, each optionally
// with the pet level to play at (1 to 5; level 0 in the result: not given).
// Nothing for anything else.
std::optional<std::vector<PetPick>> parsePets(const std::string& text);
// The level a pick plays at: the one given, else the stored level of an awake
// pet, else 1 (a pet tried before it is woken).
int pickLevel(const PetPick& pick, int storedLevel);

// checkPets's roll: shuffles the list (the uniform shuffle driven by draw),
// then rolls 1..100 for each pet in that order; the first roll at most
// odds * 100 picks that pet. Returns its index in the shuffled list, -1 when
// none passed. At most one pet acts, whatever it then does.
int pickActor(std::vector<PetRecord>& pets, const IndexDraw& draw);

// Whether a pet that counts its uses has one left.
bool hasUse(const PetRecord& pet);
// One use given (nothing for an unlimited pet).
void spendUse(PetRecord& pet);

// The bubble a hand-over pet gives: kind and colour or variant.
struct PetBubble {
  int kind = BubbleKind::Plain;
  int color = 0;
};
PetBubble petBubble(int id);

// removeRandBubble: rows rowMax down to topRow + 1, each in a new column
// shuffle; the first count occupied cells, or nothing when there are fewer.
std::vector<RowCol> removeRandBubble(const BoardModel& board, int count, const IndexDraw& draw);
// removeSameBubbles' cells: the plain bubbles of color in rows rowMax down to
// topRow whose centre is no higher than two radii above the field's top
// (bubbles scrolled further up stay). Positions as PositionFn says.
std::vector<RowCol> removeSameBubbles(const BoardModel& board, int color, const BoardGeometry& geometry,
                                      const PositionFn& positionOf = {});

// What clearUpWithPet takes off the board (empty cells are skipped).
struct PetRemoval {
  RowCol cell;
  BoardCell bubble;
  bool fragile() const { return bubble.kind == BubbleKind::Fragile; }  // popped as air, rewarded
};
struct PetClearOutcome {
  std::vector<PetRemoval> removals;
  bool keyHit = false;  // the level is won (hitTheKey)
};
PetClearOutcome clearUpWithPet(BoardModel& board, const std::vector<RowCol>& cells);

}  // namespace PetRules
