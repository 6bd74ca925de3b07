// A single slot through which threads pass a token.
#pragma once

#include <condition_variable>
#include <mutex>

namespace pvault {

struct Handshake {
    std::mutex mutex;
    std::condition_variable emptied;
    std::condition_variable filled;
    bool full = false;
};

// Does nothing when *slot already holds one.
void createHandshake(Handshake** slot);

// No thread may be waiting on it.
void destroyHandshake(Handshake** slot);

// post waits for the slot to be empty and fills it; take waits for it to be full and empties it.
void post(Handshake& handshake);
void take(Handshake& handshake);

}  // namespace pvault
