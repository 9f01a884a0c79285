#pragma once
// Course: the tutorial overlay. While the run is held it darkens the board and
// explains a special bubble the first time one comes into view (a copy of the
// bubble, its title and explanation, an arrow from the bubble to the text), or the
// boss as it comes in. A tap on the bubble or the boss, or the back key, closes it
// and stores that the explanation was given.
#include <functional>
#include <optional>
#include <string>

#include "screens/Dialog.h"

class Course : public Dialog {
 public:
  enum class Mode { Bubble, Boss };

  // The explanations of the hinted kinds: the first-show flag each clears and its
  // entry among the bubble help texts.
  struct Hint {
    int kind;
    int flag;
    int textRecord;
  };
  // nullopt for a kind that has no hint.
  static std::optional<Hint> hintOf(int kind);

  // The bubble of that kind and variant at point `at` of `parent` (a bubble `width`
  // wide), over `holds`. `closed` runs once the overlay has gone.
  static Course* openBubble(eng::Node* parent, int z, DialogHost* holds, int kind, int variant, eng::Vec2 at,
                            float width, std::function<void()> closed);
  // The boss in its box.
  static Course* openBoss(eng::Node* parent, int z, DialogHost* holds, eng::Rect boss, std::function<void()> closed);

  const char* className() const override { return "Course"; }
  Mode mode() const { return mode_; }
  // Where a lifted touch closes the overlay.
  eng::Rect tapArea() const { return tapArea_; }
  // Stores the explanation as given and closes; the run resumes.
  void closeTips();

 protected:
  void onBack() override { closeTips(); }
  void onTap(eng::Vec2 at) override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void initBubble(int kind, int variant, eng::Vec2 at, float width);
  void initBoss(eng::Rect boss);
  // A text centred on the play area with its top edge at height y.
  eng::Node* addText(const std::string& text, const std::string& font, float y, float scale);

  Mode mode_ = Mode::Bubble;
  int kind_ = -1;
  eng::Rect tapArea_;
  std::function<void()> closed_;
};
