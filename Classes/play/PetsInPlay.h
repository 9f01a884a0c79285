#pragma once
// PetsInPlay: the pets taken into the level. It owns their records, made once
// with the scene so that their use counts carry over a restart, their pictures
// and count labels beside the launcher, and the check after every landing (and
// after a shot that hits the boss) in which one of them may use its skill.
// Which pet acts and which cells a skill takes are PetRules'; the scene takes
// the bubbles off the board and hands a bubble over to the launcher.
#include <functional>
#include <vector>

#include "board/Grid.h"
#include "engine/core/Geometry.h"
#include "play/PetRules.h"

namespace eng {
class BitmapLabel;
class JsonArray;
class Node;
}  // namespace eng
struct BoardModel;
struct RunModel;

// What the pets ask of the play scene.
class PetHost {
 public:
  virtual ~PetHost() = default;
  // The run, read-only: pets act only while the launcher is ready.
  virtual const RunModel& runModel() const = 0;
  // The pet check holds the run in its own state while it runs.
  virtual bool beginPetCheck() = 0;
  virtual void endPetCheck() = 0;
  // The layer the pets are drawn on; its timers carry the aim line's hide.
  virtual eng::Node& petLayer() = 0;
  virtual const BoardModel& boardModel() const = 0;
  // Where a board bubble is drawn now.
  virtual eng::Vec2 cellPosition(RowCol cell) const = 0;
  // The colour the launcher would deal now.
  virtual int basicColor() = 0;
  // The aiming line from the launcher to the aim point, and its end.
  virtual void showAimLine() = 0;
  virtual void hideAimLine() = 0;
  // The board rises by four diameters.
  virtual void riseBoard() = 0;
  // The carrier flies the bubble (kind, colour) into the launcher, whose bubble
  // becomes the next one; done(true) once it is loaded, done(false) when the
  // hand-over was taken back (a restart). False, and nothing done, when the
  // launcher cannot take it now.
  virtual bool handOverBubble(eng::Node* carrier, int kind, int color, std::function<void(bool loaded)> done) = 0;
  // The cells leave the board as a pet takes them (no points for them); then what
  // no longer hangs falls, scored; praise: the caption for the whole count.
  virtual void removeWithPet(const std::vector<RowCol>& cells, bool praise) = 0;
};

class PetsInPlay {
 public:
  PetsInPlay(PetHost& host, std::vector<PetRules::PetRecord> pets) : host_(host), pets_(std::move(pets)) {}

  // The pets' pictures, badges and count labels at their slots.
  void initLayout();
  // The check after a landing.
  void checkPets();

  const std::vector<PetRules::PetRecord>& petList() const { return pets_; }
  eng::JsonArray dump() const;

 private:
  void act(PetRules::PetRecord& pet);
  void petSkillAnim(int slot);
  void changeToPet(int id, int slot);
  void removeRandBubble(int count, int slot);
  bool removeSameBubbles(int slot);
  void lineToBubble(const std::vector<RowCol>& cells, int slot);
  void showCount(const PetRules::PetRecord& pet);

  PetHost& host_;
  std::vector<PetRules::PetRecord> pets_;
  eng::BitmapLabel* labels_[PetRules::kMaxPets] = {};  // by slot
};
