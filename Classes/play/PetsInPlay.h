#pragma once
// PetsInPlay: the pets taken into the level. It owns their records, made once
// with the scene so that their use counts carry over a restart, and the check
// after every landing (and after a shot that hits the boss) in which one of them
// may use its skill.
//
// Still to come here: the roll and the skills (PetRules says which pet acts and
// what it takes), with their scene side: petSkillAnim, changeToPet/readyToPet,
// removeRandBubble, removeSameBubbles, clearUpWithPet. Until then no pet acts.
#include <vector>

#include "play/PetRules.h"

namespace eng {
class JsonArray;
}
struct RunModel;

// What the pets ask of the play scene.
class PetHost {
 public:
  virtual ~PetHost() = default;
  // The run, read-only: pets act only while the launcher is ready.
  virtual const RunModel& runModel() const = 0;
};

class PetsInPlay {
 public:
  PetsInPlay(PetHost& host, std::vector<PetRules::PetRecord> pets) : host_(host), pets_(std::move(pets)) {}

  // The check after a landing.
  void checkPets();

  const std::vector<PetRules::PetRecord>& petList() const { return pets_; }
  eng::JsonArray dump() const;

 private:
  PetHost& host_;
  std::vector<PetRules::PetRecord> pets_;
};
