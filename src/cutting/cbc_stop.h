// Ends a CBC search on the user's word or at a deadline. CBC's own time limit also steers
// which heuristics it runs, so that the same model would be searched differently on a busy
// machine; the stages give CBC work limits (nodes) and stop it on the clock only through this.
#pragma once

#include <CbcEventHandler.hpp>

#include <atomic>
#include <chrono>

namespace kandrel {

class CbcStopAt : public CbcEventHandler {
  public:
    CbcStopAt(const std::atomic<bool>* cancel, std::chrono::steady_clock::time_point deadline)
        : cancel_(cancel), deadline_(deadline) {}
    CbcEventHandler* clone() const override { return new CbcStopAt(*this); }
    CbcAction event(CbcEvent) override {
        const bool stop = (cancel_ && cancel_->load()) || std::chrono::steady_clock::now() >= deadline_;
        return stop ? CbcEventHandler::stop : noAction;
    }

  private:
    const std::atomic<bool>* cancel_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace kandrel
