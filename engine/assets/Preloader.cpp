/*
 * Decodes wished pictures one at a time on a worker thread and hands over their pixels. wish()
 * fills the queue and starts the worker if needed; work() takes names from the front, decodes them
 * without the lock and files the results for take() and takeDecoded() to move out. mutex_ guards
 * the shared lists and flags, and changed_ wakes a waiting take() whenever they may have changed.
 */
#include "engine/assets/Preloader.h"

#include <algorithm>

namespace eng {

Preloader::Preloader(Decoder decode) : decode_(std::move(decode)) {}

Preloader::~Preloader() {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    names_.clear();
    currentWished_ = false;
  }
  // Joined outside the lock, since the worker needs mutex_ to finish its picture and leave the
  // loop.
  if (worker_.joinable()) worker_.join();
}

void Preloader::wish(const std::vector<Wish>& wishes) {
  std::lock_guard lock(mutex_);
  std::set<std::string> names;
  std::deque<Wish> queue;
  for (const Wish& w : wishes) {
    if (!names.insert(w.name).second) continue;
    if (!decoded_.contains(w.name) && w.name != current_) queue.push_back(w);
  }
  std::erase_if(decoded_, [&](const auto& entry) { return !names.contains(entry.first); });
  // A decode under way cannot be stopped; this decides whether its result is kept.
  currentWished_ = !current_.empty() && names.contains(current_);
  queue_ = std::move(queue);
  names_ = std::move(names);
  if (!queue_.empty()) startWorker();
  changed_.notify_all();
}

bool Preloader::wished(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return names_.contains(name);
}

std::optional<Image> Preloader::take(const std::string& name) {
  std::unique_lock lock(mutex_);
  if (!names_.contains(name)) return std::nullopt;
  // Still queued: it goes next, and this frame waits for that one picture only.
  auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Wish& w) { return w.name == name; });
  if (queued != queue_.end()) {
    Wish w = std::move(*queued);
    queue_.erase(queued);
    queue_.push_front(std::move(w));
    startWorker();
  }
  // A failed decode, a new wish list or clear() can remove the name, which ends the wait with
  // nothing.
  changed_.wait(lock, [&] { return decoded_.contains(name) || !names_.contains(name); });
  auto it = decoded_.find(name);
  if (it == decoded_.end()) return std::nullopt;
  Image image = std::move(it->second);
  decoded_.erase(it);
  names_.erase(name);
  return image;
}

std::optional<std::pair<std::string, Image>> Preloader::takeDecoded() {
  std::lock_guard lock(mutex_);
  if (decoded_.empty()) return std::nullopt;
  auto node = decoded_.extract(decoded_.begin());
  names_.erase(node.key());
  return std::pair{std::move(node.key()), std::move(node.mapped())};
}

size_t Preloader::decodedCount() const {
  std::lock_guard lock(mutex_);
  return decoded_.size();
}

void Preloader::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  decoded_.clear();
  names_.clear();
  currentWished_ = false;
  changed_.notify_all();
}

void Preloader::startWorker() {
  // A running worker looks at the queue again under mutex_ before it leaves, so it finds the new
  // work. Once running_ is false it needs the lock no more, so the join below can finish while the
  // caller holds it.
  if (running_) return;
  // A worker that ran out of work has left its loop and is ending on its own.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  worker_ = std::thread([this] { work(); });
}

void Preloader::work() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    Wish w = std::move(queue_.front());
    queue_.pop_front();
    current_ = w.name;
    currentWished_ = true;
    // Lets other threads change the lists during the slow part; w is the worker's own copy.
    lock.unlock();
    Image image;
    bool ok = false;
    try {
      ok = decode_(w.source, image);
    } catch (...) {
      ok = false;  // out of memory: the picture is left to whoever asks for it
    }
    lock.lock();
    if (currentWished_) {
      if (ok) decoded_[w.name] = std::move(image);
      else names_.erase(w.name);
    }
    current_.clear();
    changed_.notify_all();
  }
  running_ = false;
  changed_.notify_all();
}

}  // namespace eng
