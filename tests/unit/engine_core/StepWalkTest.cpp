// The scene's step looks only at the children that may have work (and sleeps
// through waits that nothing sees). Whatever callbacks do to the tree meanwhile,
// it must run every timer, update and action in the same order, on the same
// step, as a walk that steps every node of the tree every time.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/actions/Action.h"

using namespace eng;

namespace {

// A tree of probes whose callbacks log themselves and then change the tree at
// random: give some node work, take one out, put one back elsewhere, reorder,
// pause, resume, add a new one, stop one.
class World {
 public:
  struct Probe : Node {
    Probe(World* w, int id) : world(w), id(id) {}
    ~Probe() override { std::erase(world->probes_, this); }
    void update(float) override {
      world->note(id, 'u');
      if (world->chance(4)) {
        unscheduleUpdate();
        world->act(id);
      }
    }
    World* world;
    int id;
  };

  World(Scene* scene, unsigned seed) : scene_(scene), rng_(seed) {
    for (int i = 0; i < 40; ++i) grow();
    // The scene keeps stirring the tree, so that it never settles down.
    scene->schedule("stir", 0.1f, [this](float) {
      note(-1, 's');
      if (probes_.size() < 30) grow();
      act(-1);
      act(-1);
    });
  }
  std::vector<std::string> log;
  int step = 0;

  void note(int id, char what) { log.push_back(std::to_string(step) + ":" + std::to_string(id) + what); }
  bool chance(int oneIn) { return pick(oneIn) == 0; }
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  float seconds() { return static_cast<float>(pick(90)) / 60.0f + static_cast<float>(pick(7)) * 0.003f; }

  void giveWork(Probe* p) {
    const int id = p->id;
    switch (pick(5)) {
      case 0:
        p->scheduleUpdate();
        break;
      case 1:
        p->scheduleOnce("once" + std::to_string(pick(3)), seconds(), [this, id](float) {
          note(id, 't');
          act(id);
        });
        break;
      case 2:
        p->runAction(sequence(delay(seconds()), callFunc([this, id] {
                                note(id, 'a');
                                act(id);
                              })));
        break;
      case 3:
        // A long wait, the kind a node sleeps through.
        p->runAction(sequence(delay(2 + seconds() * 4), delay(seconds()), callFunc([this, id] {
                                note(id, 'w');
                                act(id);
                              })));
        break;
      default:
        p->runAction(repeat(sequence(delay(seconds()), callFunc([this, id] {
                                       note(id, 'r');
                                       act(id);
                                     })),
                            1 + pick(3)));
        break;
    }
  }

  // A new probe below a random node of the tree, with work or without.
  void grow() {
    auto* p = Node::make<Probe>(this, next_++);
    probes_.push_back(p);
    Node* parent = scene_;
    for (Probe* q : probes_)
      if (q != p && q->isRunning() && chance(6)) parent = q;
    parent->addChild(p, pick(3) - 1);
    if (!chance(3)) giveWork(p);
  }

  void act(int by) {
    if (probes_.empty()) return;
    Probe* p = probes_[static_cast<size_t>(pick(static_cast<int>(probes_.size())))];
    note(by, static_cast<char>('A' + p->id % 26));
    if (chance(2)) giveWork(probes_[static_cast<size_t>(pick(static_cast<int>(probes_.size())))]);
    switch (pick(10)) {
      case 0:
      case 1:
      case 9:
        giveWork(p);
        break;
      case 2:
        p->removeFromParent();
        break;
      case 3: {
        // Back in (or moved), under any node not inside it.
        Node* parent = scene_;
        for (Probe* q : probes_) {
          bool inside = false;
          for (Node* n = q; n; n = n->getParent()) inside = inside || n == p;
          if (!inside && q->isRunning() && chance(4)) parent = q;
        }
        parent->addChild(p, pick(3) - 1);
        break;
      }
      case 4:
        p->setLocalZOrder(pick(3) - 1);
        break;
      case 5:
        p->pause();
        break;
      case 6:
        p->resume();
        break;
      case 7:
        grow();
        break;
      default:
        p->stopAllActions();
        break;
    }
  }

 private:
  Scene* scene_;
  std::mt19937 rng_;
  std::vector<Probe*> probes_;
  int next_ = 0;
};

// Every node, every step, in drawing order, over the children as they stood
// when the parent's turn began.
void stepEveryNode(Node* n, float dt) {
  n->stepSelf(dt);
  if (n->getChildren().empty()) return;
  n->sortChildren();
  const std::vector<Node*> children = n->getChildren();
  for (Node* c : children)
    if (c->getParent() == n && c->isRunning()) stepEveryNode(c, dt);
}

using StepWalkTest = EngineTest;

TEST_F(StepWalkTest, TheBusyChildrenAloneAreSteppedInTheSameOrderAsAWalkOfEveryNode) {
  constexpr int kSteps = 600;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<std::string> logs[2];
    for (int full = 0; full < 2; ++full) {
      Director::instance().reset();
      Scene* scene = Scene::create();
      Director::instance().runWithScene(scene);
      World world(scene, seed);
      for (world.step = 0; world.step < kSteps; ++world.step) {
        if (full) {
          stepEveryNode(scene, Director::kStep);
          Node::destroyOrphans();
        } else {
          Director::instance().step();
        }
      }
      logs[full] = world.log;
      Director::instance().reset();
    }
    // The worlds did plenty, and the same.
    EXPECT_GT(logs[0].size(), 500u);
    ASSERT_EQ(logs[0].size(), logs[1].size());
    for (size_t i = 0; i < logs[0].size(); ++i) ASSERT_EQ(logs[0][i], logs[1][i]) << "entry " << i;
  }
}

}  // namespace
