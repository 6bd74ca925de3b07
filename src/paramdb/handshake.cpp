#include "pvault/handshake.h"

#include <utility>

namespace pvault {

void createHandshake(Handshake** slot) {
    if (slot && !*slot) *slot = new Handshake;
}

void destroyHandshake(Handshake** slot) {
    if (slot) delete std::exchange(*slot, nullptr);
}

void post(Handshake& handshake) {
    std::unique_lock lock(handshake.mutex);
    handshake.emptied.wait(lock, [&] { return !handshake.full; });
    handshake.full = true;
    handshake.filled.notify_one();
}

void take(Handshake& handshake) {
    std::unique_lock lock(handshake.mutex);
    handshake.filled.wait(lock, [&] { return handshake.full; });
    handshake.full = false;
    handshake.emptied.notify_one();
}

}  // namespace pvault
