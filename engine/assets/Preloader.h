#pragma once
// Pictures decoded ahead of need, on a worker thread, so that the frame that first
// shows them only has to make their textures. A big picture takes tens of
// milliseconds to decode: done in the frame that opens a screen, it holds that frame
// for several frame times.
//
// The game says which pictures it will want soon (a wish list, most urgent first);
// the worker decodes them in that order while the screen in front plays on, and
// takes() hands the pixels over. The worker runs only while there is work, so an
// idle game keeps no extra thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/video/Renderer.h"

namespace eng {

class Preloader {
 public:
  // One picture to decode: the name it is asked for by, and where its bytes are (what
  // the decoder reads).
  struct Wish {
    std::string name, source;
  };
  // Runs on the worker: reads and decodes one source. False when it cannot, for any
  // reason: the picture is then left to whoever asks for it, who finds out why.
  using Decoder = std::function<bool(const std::string& source, Image& out)>;

  explicit Preloader(Decoder decode);
  // Waits for the picture being decoded, if any; the rest of the list is dropped.
  ~Preloader();
  Preloader(const Preloader&) = delete;
  Preloader& operator=(const Preloader&) = delete;

  // Replaces the wish list. Pictures wished before and decoded are kept if still
  // wished and dropped if not (their memory goes back); a name given twice counts once.
  void wish(const std::vector<Wish>& wishes);
  // Whether a name is on the wish list (queued, being decoded or decoded).
  bool wished(const std::string& name) const;
  // A wished picture's pixels, decoded first if the worker has not got to it yet
  // (waiting for the worker, which takes it next). It leaves the list. Nothing for a
  // name not wished, or one whose decoding failed.
  std::optional<Image> take(const std::string& name);
  // Any one picture decoded and not yet taken, with its name, at once (nothing when
  // none is ready): for time a frame has to spare. It leaves the list.
  std::optional<std::pair<std::string, Image>> takeDecoded();
  // Pictures decoded and not yet taken.
  size_t decodedCount() const;
  // Forgets every wish (the one being decoded is dropped when done).
  void clear();

 private:
  void work();
  void startWorker();  // with mutex_ held

  Decoder decode_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Wish> queue_;            // not yet started, in order
  std::string current_;               // being decoded ("" when none)
  bool currentWished_ = false;        // still wanted when it is done
  std::map<std::string, Image> decoded_;
  std::set<std::string> names_;       // every wished name: queued, current or decoded
  bool running_ = false;              // the worker is in its loop
  std::thread worker_;
};

}  // namespace eng
