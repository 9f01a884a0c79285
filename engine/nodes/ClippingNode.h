#pragma once
// Shows its children only inside (or, inverted, only outside) a region.
//
// Two ways to give the region:
// - a clipping rectangle in this node's content space: children are cut to it (through
//   the renderer's clip rectangle; nested clipping nodes cut to the intersection). For an
//   unrotated node this is exact; a rotated one cuts to the rectangle's bounds on screen.
// - a stencil node (usually a DrawNode; shapes placed in this node's content space):
//   * inverted: children are drawn into an off-screen picture the size of the output, the
//     stencil's shapes are punched out of it as fully transparent, and the picture is laid
//     over the output. DrawNode shapes cut exactly; any other picture node in the stencil
//     cuts its whole content rectangle.
//     Children are blended inside that picture, so a half-transparent child over a spot
//     where no other child lies comes out somewhat darker than it would on screen.
//   * not inverted: children are cut to the bounding rectangle of the stencil's shapes on
//     screen, not to the shapes themselves.
// The rectangle is never inverted. The stencil is owned by this node but is not one of
// its children: it is never drawn, and its own actions and timers do not run. The
// off-screen picture belongs to the renderer that drew it; it is let go when the node
// leaves the running scene or is destroyed, so renderers outlive the nodes they draw.
#include <memory>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

class ClippingNode : public Node {
 public:
  static ClippingNode* create() { return make<ClippingNode>(); }
  static ClippingNode* create(Node* stencil);
  ~ClippingNode() override;
  const char* className() const override { return "ClippingNode"; }

  // Takes ownership (a stencil that had a parent leaves it). The one it replaces is
  // destroyed at the end of the frame.
  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // A stencil shape cuts where its alpha is above the threshold (0..1); at 1, the
  // default, the test is off and every shape cuts.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }

  // Cutting to a rectangle takes precedence over the stencil while set.
  void setClippingRect(Rect rect);
  void clearClippingRect() { hasRect_ = false; }
  bool hasClippingRect() const { return hasRect_; }
  Rect getClippingRect() const { return rect_; }

  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override;
  void onExit() override;

 private:
  void visitInverted(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity,
                     std::vector<Vertex> holes);
  Node* stencil_ = nullptr;
  bool inverted_ = false;
  float alphaThreshold_ = 1;
  bool hasRect_ = false;
  Rect rect_;
  std::unique_ptr<Texture> target_;
  Renderer* targetRenderer_ = nullptr;
};

}  // namespace eng
