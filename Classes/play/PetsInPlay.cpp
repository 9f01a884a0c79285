/*
 * Draws the pets beside the launcher and turns the one pet that passes its roll into calls on the
 * host. checkPets picks a record, act branches on its skill, and the board or launcher changes
 * only through host_, on cells that PetRules chose. initLayout fills labels_, which showCount
 * reads, so no count shows before it has run. The roll reorders pets_, so pictures, labels and the
 * dump go by a record's slot, not its index.
 */
#include "play/PetsInPlay.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/BoardRules.h"
#include "play/GameMain.h"
#include "play/ScoreRules.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

constexpr int kTagPetCount = 1550;  // + slot: the pet's count label
constexpr int kSparkleZ = 9;
constexpr int kLineZ = 18;
constexpr int kCarrierZ = 17;
constexpr const char* kHideLineTimer = "hideLine";

// Where the pets sit, by slot (reference units).
eng::Vec2 slotPoint(int slot) {
  static constexpr float kSlots[PetRules::kMaxPets][2] = {{500, 70}, {570, 40}, {580, 100}};
  // A slot outside 0 to 2 takes the place of slot 0, so the table is not read out of bounds.
  const int k = slot < 0 || slot >= PetRules::kMaxPets ? 0 : slot;
  return designPoint(kSlots[k][0], kSlots[k][1]);
}

eng::Vec2 badgePoint(int slot, float dx) { return slotPoint(slot) + eng::Vec2{dx * SCALE_FACTOR, -15 * SCALE_FACTOR}; }

int drawBelow(int n) { return Helper::getRandomNumber(0, n); }

}  // namespace

void PetsInPlay::initLayout() {
  eng::Node& layer = host_.petLayer();
  for (const PetRules::PetRecord& p : pets_) {
    if (eng::Sprite* fish = eng::Sprite::create(DataManager::getFishImgById(p.id, false))) {
      fish->setPosition(slotPoint(p.slot));
      fish->setScale(0.7f);
      layer.addChild(fish, 0);
    }
    if (eng::Sprite* badge = eng::Sprite::create(GAMEMAIN_COUNT)) {
      badge->setPosition(badgePoint(p.slot, 26));
      layer.addChild(badge, 0);
    }
    auto* label = eng::BitmapLabel::create("", FONT_INFO, eng::TextAlign::Center);
    // The label's entry in labels_ then stays null, which showCount accepts.
    if (!label) continue;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(badgePoint(p.slot, 25));
    label->setColor({0, 0, 0});
    label->setScale((curLanguage == 3 ? 0.55f : 0.7f) * SCALE_FACTOR);
    layer.addChild(label, 0, kTagPetCount + p.slot);
    labels_[p.slot] = label;
    showCount(p);
  }
}

void PetsInPlay::showCount(const PetRules::PetRecord& pet) {
  eng::BitmapLabel* label = labels_[pet.slot];
  if (!label) return;
  // No limit reads as an eight on its side.
  const int shown = pet.shown();
  label->setString(shown == PetRules::kUnlimited ? "8" : Helper::integerToString(shown));
  label->setRotation(shown == PetRules::kUnlimited ? 90.0f : 0.0f);
}

void PetsInPlay::checkPets() {
  // An empty list is tested first, so the run does not enter the check state for nothing. When the
  // host refuses, endPetCheck must not be called either.
  if (pets_.empty() || !host_.beginPetCheck()) return;
  const int actor = PetRules::pickActor(pets_, drawBelow);
  // The index counts in the order the roll has just left. act gets a reference into pets_, so a
  // spent use stays in the record.
  if (actor >= 0) act(pets_[static_cast<size_t>(actor)]);
  host_.endPetCheck();
}

void PetsInPlay::act(PetRules::PetRecord& p) {
  const PetRules::PetSkill skill = PetRules::skillOf(p.id);
  if (skill == PetRules::PetSkill::AimLine) {
    eng::Node& layer = host_.petLayer();
    // Cancels a hide still pending from an earlier turn, which would cut the new one short: with a
    // limit of 10 and a second turn after 8 seconds, the line goes at 18 seconds, not at 10.
    if (p.limit != PetRules::kUnlimited) layer.unschedule(kHideLineTimer);
    host_.showAimLine();
    if (p.limit != PetRules::kUnlimited)
      layer.scheduleOnce(kHideLineTimer, static_cast<float>(p.limit), [this](float) { host_.hideAimLine(); });
    petSkillAnim(p.slot);
    return;
  }
  if (skill == PetRules::PetSkill::Clear) {
    removeRandBubble(p.limit, p.slot);
    return;
  }
  // AimLine and Clear have returned above, as their limit is not a number of uses. A pet picked
  // with no use left does nothing, and no other pet takes its turn in this check.
  if (!PetRules::hasUse(p)) return;
  if (skill == PetRules::PetSkill::Mark) {
    if (!removeSameBubbles(p.slot)) return;  // nothing of the colour in sight: the use is not spent
  } else {
    petSkillAnim(p.slot);
    if (skill == PetRules::PetSkill::Rise) host_.riseBoard();
    else changeToPet(p.id, p.slot);
  }
  PetRules::spendUse(p);
  showCount(p);
}

void PetsInPlay::petSkillAnim(int slot) {
  if (auto* sparkle = eng::ParticleSystem::create(SKILL_PLIST)) {
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setScale(SCALE_FACTOR);
    sparkle->setPosition(slotPoint(slot));
    host_.petLayer().addChild(sparkle, kSparkleZ);
  }
}

void PetsInPlay::changeToPet(int id, int slot) {
  const std::string& picture = id == PetRules::PetId::Bomb    ? BUBBLE_BOMB
                               : id == PetRules::PetId::Steel ? BUBBLE_STEEL
                                                              : BUBBLE_RAINBOW;
  eng::Sprite* carrier = eng::Sprite::create(picture);
  // Without its picture the hand-over still needs a node to carry, so an empty sprite stands in.
  if (!carrier) carrier = eng::Sprite::create();
  carrier->setPosition(slotPoint(slot));
  host_.petLayer().addChild(carrier, kCarrierZ);
  const PetRules::PetBubble given = PetRules::petBubble(id);
  auto gone = [carrier](bool) { carrier->removeFromParent(); };
  // On a refusal the host leaves done uncalled, so the carrier is removed here; otherwise it would
  // stay at the pet's slot. The flag is ignored, as the carrier goes in both cases.
  if (!host_.handOverBubble(carrier, given.kind, given.color, gone)) gone(false);
}

void PetsInPlay::lineToBubble(const std::vector<RowCol>& cells, int slot) {
  for (RowCol rc : cells) {
    auto* line = eng::ParticleSystem::create(LASER_PLIST);
    if (!line) return;
    line->setScale(SCALE_FACTOR);
    line->setPosition(slotPoint(slot));
    host_.petLayer().addChild(line, kLineZ);
    // The target is fixed at launch, so callers send the lines before they have the host remove
    // the cells.
    line->runAction(eng::sequence(eng::moveTo(0.4f, host_.cellPosition(rc)), eng::removeSelf()));
  }
}

void PetsInPlay::removeRandBubble(int count, int slot) {
  const std::vector<RowCol> cells = PetRules::removeRandBubble(host_.boardModel(), count, drawBelow);
  if (cells.empty()) return;
  petSkillAnim(slot);
  lineToBubble(cells, slot);
  host_.removeWithPet(cells, false);
}

// The result tells act whether to spend a use. Passing cellPosition lets the rule judge what is in
// sight by where the bubbles are drawn now.
bool PetsInPlay::removeSameBubbles(int slot) {
  const std::vector<RowCol> cells = PetRules::removeSameBubbles(
      host_.boardModel(), host_.basicColor(), sceneGeometry(), [this](RowCol rc) { return host_.cellPosition(rc); });
  if (cells.empty()) return false;
  petSkillAnim(slot);
  lineToBubble(cells, slot);
  host_.removeWithPet(cells, true);
  return true;
}

eng::JsonArray PetsInPlay::dump() const {
  // By slot: the check reorders the list every time.
  std::vector<PetRules::PetRecord> bySlot = pets_;
  // Sorts a copy, leaving the live order as the last roll made it.
  std::sort(bySlot.begin(), bySlot.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
  eng::JsonArray out;
  for (const PetRules::PetRecord& p : bySlot) {
    eng::JsonObject pet;
    pet.add("id", p.id).add("limit", p.limit).add("odds", p.odds).add("slot", p.slot).add("usesLeft", p.usesLeft());
    out.add(pet);
  }
  return out;
}
