/*
 * Restricts where a subtree shows, by a route that visit() picks each frame. A clipping rectangle
 * wins; otherwise collectStencil() flattens the stencil into triangles. Both plain routes pass
 * bounds to a ClipScope that must stay alive while Node::visit() draws the children. An inverted
 * stencil with shapes goes to visitInverted(), which keeps its off-screen picture between frames.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/video/RenderContext.h"

namespace eng {

namespace {

// The stencil's shapes as triangles in output pixels.
void collectStencil(const Node* n, const Affine& parentWorld, float threshold, std::vector<Vertex>& out) {
  // Returning before the loop over children drops the whole subtree of a hidden node from the
  // stencil.
  if (!n->isVisible()) return;
  Affine world = parentWorld * n->nodeToParent();
  if (auto* d = dynamic_cast<const DrawNode*>(n)) {
    const auto& t = d->triangles();
    // Compared in bytes, with the most opaque corner deciding for the triangle: a threshold of 0.5
    // gives 128, so a highest alpha of 128 is skipped and 129 cuts.
    auto limit = static_cast<int>(std::lround(std::clamp(threshold, 0.0f, 1.0f) * 255));
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      int alpha = std::max({t[i].color.a, t[i + 1].color.a, t[i + 2].color.a});
      if (threshold < 1 && alpha <= limit) continue;
      for (size_t k = i; k < i + 3; ++k) out.push_back({world.apply(t[k].pos), {}, {0, 0, 0, 0}});
    }
  } else if (dynamic_cast<const Sprite*>(n)) {
    Size s = n->getContentSize();
    Vec2 p0 = world.apply({0, 0}), p1 = world.apply({s.width, 0});
    Vec2 p2 = world.apply({s.width, s.height}), p3 = world.apply({0, s.height});
    // Two triangles sharing the diagonal p0-p2. The corners are transformed one by one, so a
    // rotated sprite cuts a rotated rectangle.
    for (Vec2 p : {p0, p1, p2, p0, p2, p3}) out.push_back({p, {}, {0, 0, 0, 0}});
  }
  for (const Node* c : n->getChildren()) collectStencil(c, world, threshold, out);
}

// The axis-aligned bounds of some points.
Rect boundsOf(const Vec2* pts, size_t n) {
  // Needs at least one point; visit() passes four corners or a list it has found not empty.
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x);
    x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y);
    y1 = std::max(y1, pts[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ClippingNode* ClippingNode::create(Node* stencil) {
  auto* c = make<ClippingNode>();
  c->setStencil(stencil);
  return c;
}

ClippingNode::~ClippingNode() {
  // A stencil that was put into a tree after all belongs to that tree.
  if (stencil_ && !stencil_->getParent()) delete stencil_;
}

void ClippingNode::setStencil(Node* stencil) {
  // Setting the same stencil again must not release the one still in use.
  if (stencil == stencil_ || stencil == this) return;
  if (stencil_) holdOutsideTree(stencil_, false);
  stencil_ = stencil;
  if (stencil_) {
    // The destructor takes a parent as the sign that another tree owns the stencil, so it must
    // have none while held here.
    stencil_->removeFromParent();
    holdOutsideTree(stencil_, true);
  }
}

void ClippingNode::setClippingRect(Rect rect) {
  rect_ = rect;
  hasRect_ = true;
}

void ClippingNode::onExit() {
  // The off-screen picture is large; nothing off the screen needs it.
  target_.reset();
  targetRenderer_ = nullptr;
  Node::onExit();
}

void ClippingNode::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!visible_ || !ctx.drawing()) return;
  Affine world = parentWorld * nodeToParent();
  if (hasRect_) {
    // All four corners are needed, since under rotation any of them can be the outermost: a
    // 100x100 rectangle turned by 45 degrees has bounds about 141 wide.
    Vec2 c[4] = {world.apply({rect_.minX(), rect_.minY()}), world.apply({rect_.maxX(), rect_.minY()}),
                 world.apply({rect_.maxX(), rect_.maxY()}), world.apply({rect_.minX(), rect_.maxY()})};
    RenderContext::ClipScope clip(ctx, boundsOf(c, 4));
    if (!clip.empty()) Node::visit(ctx, parentWorld, parentOpacity);
    return;
  }
  if (!stencil_) {
    Node::visit(ctx, parentWorld, parentOpacity);
    return;
  }
  std::vector<Vertex> shapes;
  collectStencil(stencil_, world, alphaThreshold_, shapes);
  if (inverted_) {
    // With no shapes there is nothing to punch out, so the off-screen picture is skipped.
    if (shapes.empty()) Node::visit(ctx, parentWorld, parentOpacity);
    else visitInverted(ctx, parentWorld, parentOpacity, std::move(shapes));
    return;
  }
  if (shapes.empty()) return;  // nothing lies inside an empty stencil
  std::vector<Vec2> pts;
  pts.reserve(shapes.size());
  for (const Vertex& v : shapes) pts.push_back(v.pos);
  // One rectangle spans all the shapes, so children also show in the gap between two separate
  // dots.
  RenderContext::ClipScope clip(ctx, boundsOf(pts.data(), pts.size()));
  if (!clip.empty()) Node::visit(ctx, parentWorld, parentOpacity);
}

void ClippingNode::visitInverted(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity,
                                 std::vector<Vertex> holes) {
  Renderer& r = ctx.renderer();
  int w = r.outputWidth(), h = r.outputHeight();
  // The picture is reused until the renderer or the output size changes. If creation fails,
  // target_ stays null and the next visit tries again.
  if (!target_ || targetRenderer_ != &r || target_->width() != w || target_->height() != h) {
    target_ = r.createTarget(w, h);
    targetRenderer_ = &r;
    if (!target_) log("ClippingNode: no %dx%d off-screen picture; drawing without holes", w, h);
  }
  if (!target_) {
    Node::visit(ctx, parentWorld, parentOpacity);
    return;
  }
  // Switching targets may reset the clip rectangle: set it again on both sides.
  r.pushTarget(target_.get());
  ctx.reapplyClip();
  // The picture still holds the previous frame, and whatever the children leave uncovered must
  // stay transparent.
  r.clear({0, 0, 0, 0});
  Node::visit(ctx, parentWorld, parentOpacity);
  // Replacing (not blending) with clear pixels leaves holes that show what lies beneath.
  r.drawTriangles(nullptr, holes, BlendMode::None);
  r.popTarget();
  ctx.reapplyClip();
  Renderer::Quad q;
  q.texture = target_.get();
  // Source and corners are both w by h, so the picture lands unscaled. Node::visit() has already
  // been given the transform and opacity, so neither is applied here again.
  q.src = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  q.corners[0] = {0, fh};
  q.corners[1] = {fw, fh};
  q.corners[2] = {fw, 0};
  q.corners[3] = {0, 0};
  r.drawQuad(q);
}

}  // namespace eng
