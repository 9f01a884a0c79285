#pragma once
// InfoPanel: one entry of the help lists, a picture beside a title and a
// description on a banner as high as the texts need.
#include "engine/nodes/Node.h"

namespace eng {
class Sprite;
}

// The help lists, in the order of their tabs.
enum class HelpTab { Controls, Bubbles, Pets };

class InfoPanel : public eng::Layer {
 public:
  // A panel for entry `id` (from 1) of a tab; an id the tab lacks gives an empty panel
  // of height 0.
  static InfoPanel* create(int id, HelpTab tab);
  const char* className() const override { return "InfoPanel"; }

  // Design pixels from the panel's top to its bottom, gaps excluded.
  float getHight() const { return hight; }
  // The banner the entry is drawn on, in the panel's own space.
  eng::Rect bannerBox() const { return bannerBox_; }
  // The entry's picture (nullptr when it could not be had).
  const eng::Sprite* picture() const { return picture_; }

 private:
  void initPanel(int id, HelpTab tab);
  eng::Sprite* makePicture(int id, HelpTab tab, const std::string& file) const;

  float hight = 0;
  eng::Rect bannerBox_;
  eng::Sprite* picture_ = nullptr;
};
