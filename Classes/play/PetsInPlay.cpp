#include "play/PetsInPlay.h"

#include "engine/core/Json.h"
#include "play/ScoreRules.h"

void PetsInPlay::checkPets() {
  if (host_.runModel().gameState != GameState::Ready || pets_.empty()) return;
  // The roll goes here: no pet acts yet.
}

eng::JsonArray PetsInPlay::dump() const {
  eng::JsonArray out;
  for (const PetRules::PetRecord& p : pets_) {
    eng::JsonObject pet;
    pet.add("id", p.id).add("limit", p.limit).add("odds", p.odds).add("slot", p.slot).add("usesLeft", p.usesLeft());
    out.add(pet);
  }
  return out;
}
