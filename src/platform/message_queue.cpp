/*
 * Carries messages from any thread to the thread that owns a window. Posts and sends wait in two
 * deques under one mutex; the owner takes them with Peek, sent ones first, and serves them with
 * Dispatch. A sender blocks on a shared answer slot until Dispatch, a drop or a stop request fills
 * it. The quit code, the closing and closed flags and the wake flag sit beside the deques and are
 * read by Peek and the waits. The waker is copied under the lock and called after it is released,
 * so it may call back into the queue.
 */
#include "platform/message_queue.h"

#include "platform/worker_thread.h"

namespace platform {

// Shared by the waiting sender and the QueuedMessage; the shared_ptr keeps it alive for whichever
// side finishes last.
struct QueuedMessage::AnswerSlot {
  std::mutex mutex;
  std::condition_variable_any answered;
  bool done = false;
  std::intptr_t result = 0;
};

// A sent message destroyed undispatched answers its sender with 0; after Dispatch the slot is
// already released, so this does nothing.
QueuedMessage::~QueuedMessage() { Answer(0); }

QueuedMessage& QueuedMessage::operator=(QueuedMessage&& other) noexcept {
  if (this != &other) {
    // The message being overwritten may still hold a sender's slot; answering it 0 first keeps
    // that sender from waiting forever.
    Answer(0);
    message_ = other.message_;
    slot_ = std::move(other.slot_);
  }
  return *this;
}

void QueuedMessage::Answer(std::intptr_t result) {
  if (!slot_) return;
  {
    std::lock_guard lock(slot_->mutex);
    if (!slot_->done) {
      slot_->done = true;
      slot_->result = result;
    }
  }
  // The notification comes after the mutex is released, and resetting the slot makes any later
  // Answer on this message do nothing.
  slot_->answered.notify_all();
  slot_.reset();
}

MessageQueue::MessageQueue() : owner_(std::this_thread::get_id()) {}

void MessageQueue::BindToCurrentThread() {
  std::lock_guard lock(mutex_);
  owner_ = std::this_thread::get_id();
}

bool MessageQueue::OnOwnerThread() const {
  std::lock_guard lock(mutex_);
  return owner_ == std::this_thread::get_id();
}

void MessageQueue::SetHandler(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

bool MessageQueue::Post(const Message& message) {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    // Once the window is gone, posts are dropped and the caller gets false.
    if (windowClosed_) return false;
    QueuedMessage queued;
    queued.message_ = message;
    posted_.push_back(std::move(queued));
    arrived_.notify_all();
    waker = waker_;
  }
  if (waker) waker();
  return true;
}

std::intptr_t MessageQueue::Send(const Message& message) {
  std::unique_lock lock(mutex_);
  if (windowClosed_) return 0;
  // On the owner thread the handler runs at once, since a queued send would wait for the very
  // thread that is waiting. The handler is copied and the lock dropped so that it may post or send
  // to this queue.
  if (owner_ == std::this_thread::get_id()) {
    const MessageHandler handler = handler_;
    lock.unlock();
    return handler ? handler(message) : 0;
  }
  // After BeginClose, a send from another thread is answered 0 at once instead of being queued.
  if (closing_) return 0;
  auto slot = std::make_shared<QueuedMessage::AnswerSlot>();
  QueuedMessage queued;
  queued.message_ = message;
  queued.slot_ = slot;
  sent_.push_back(std::move(queued));
  arrived_.notify_all();
  const std::function<void()> waker = waker_;
  lock.unlock();
  if (waker) waker();

  std::unique_lock slotLock(slot->mutex);
  // Ends when the owner dispatches or drops the message, or when this thread is asked to stop; in
  // that last case done may still be false and 0 is returned.
  slot->answered.wait(slotLock, ThisThreadStopToken(), [&] { return slot->done; });
  return slot->done ? slot->result : 0;
}

void MessageQueue::PostQuit(int exitCode) {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    // The first quit code stays; a later PostQuit only wakes the waits again.
    if (!quitCode_) quitCode_ = exitCode;
    arrived_.notify_all();
    waker = waker_;
  }
  if (waker) waker();
}

std::optional<int> MessageQueue::QuitCode() const {
  std::lock_guard lock(mutex_);
  return quitCode_;
}

bool MessageQueue::TakeLocked(std::deque<QueuedMessage>& from, QueuedMessage& out, const MessageFilter& accept) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    // Rejected messages stay where they are, so the order of the rest is kept.
    if (accept && !accept(it->message())) continue;
    out = std::move(*it);
    from.erase(it);
    return true;
  }
  return false;
}

PeekResult MessageQueue::Peek(QueuedMessage& out, const MessageFilter& accept) {
  std::lock_guard lock(mutex_);
  // Quit is never cleared here, so every nested loop sees it before any message.
  if (quitCode_) return PeekResult::Quit;
  if (TakeLocked(sent_, out, accept) || TakeLocked(posted_, out, accept)) return PeekResult::Message;
  return PeekResult::Empty;
}

std::intptr_t MessageQueue::Dispatch(QueuedMessage& message) {
  MessageHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = handler_;
  }
  const std::intptr_t result = handler ? handler(message.message()) : 0;
  message.Answer(result);
  return result;
}

bool MessageQueue::HasMessageLocked() const { return quitCode_ || !sent_.empty() || !posted_.empty(); }

bool MessageQueue::WaitFor(std::uint32_t limitMs) {
  std::unique_lock lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return HasMessageLocked(); });
}

bool MessageQueue::WaitForWork(std::uint32_t limitMs) {
  std::unique_lock lock(mutex_);
  const bool work =
      arrived_.wait_for(lock, std::chrono::milliseconds(limitMs), [this] { return woken_ || HasMessageLocked(); });
  // The wake is taken whether or not it ended this wait, so one Wake ends at most one wait.
  woken_ = false;
  return work;
}

void MessageQueue::Wake() {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
    arrived_.notify_all();
    waker = waker_;
  }
  if (waker) waker();
}

void MessageQueue::SetWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  waker_ = std::move(waker);
}

std::size_t MessageQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return sent_.size() + posted_.size();
}

void MessageQueue::BeginClose() {
  std::deque<QueuedMessage> unanswered;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    // Only sent messages are taken; posted ones stay for the owner to serve.
    unanswered.swap(sent_);
  }
  // Leaving this scope answers every waiting sender with 0.
}

bool MessageQueue::Closing() const {
  std::lock_guard lock(mutex_);
  return closing_;
}

void MessageQueue::CloseWindow() {
  std::deque<QueuedMessage> dropped;
  std::deque<QueuedMessage> droppedSent;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    windowClosed_ = true;
    dropped.swap(posted_);
    droppedSent.swap(sent_);
  }
}

bool MessageQueue::WindowClosed() const {
  std::lock_guard lock(mutex_);
  return windowClosed_;
}

void MessageQueue::Reopen() {
  std::deque<QueuedMessage> dropped;
  std::deque<QueuedMessage> droppedSent;
  // The guard is declared after the two deques, so it is destroyed first and the dropped senders
  // are answered after the mutex is released.
  std::lock_guard lock(mutex_);
  dropped.swap(posted_);
  droppedSent.swap(sent_);
  quitCode_.reset();
  closing_ = false;
  windowClosed_ = false;
}

MessageQueue& MainQueue() {
  // Built on first use, so the thread that first calls this owns the queue until
  // BindToCurrentThread.
  static MessageQueue queue;
  return queue;
}

}  // namespace platform
