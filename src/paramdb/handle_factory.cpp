#include "pvault/handle_factory.h"

#include <atomic>
#include <mutex>

namespace pvault {
namespace {

std::atomic<int> s_handleFlags = kShareHandleFlag;

std::mutex s_sharedHandleMutex;
SQLHandle* s_sharedHandle = nullptr;  // never deleted: its holders are not counted

SQLHandle* sharedHandle(const std::string& path) {
    const std::lock_guard lock(s_sharedHandleMutex);
    if (!s_sharedHandle) s_sharedHandle = new SQLHandle(path, true);
    return s_sharedHandle;
}

}  // namespace

int handleFlags() {
    return s_handleFlags;
}

void setHandleFlags(int flags) {
    s_handleFlags = flags;
}

void createPrivateHandle(SQLHandle** slot, const std::string& path) {
    if (slot && !*slot) *slot = new SQLHandle(path, false);
}

void createHandle(SQLHandle** slot, const std::string& path) {
    if (!slot || *slot) return;
    const bool shared = path.ends_with("ParameterDB.db") && (handleFlags() & kShareHandleFlag) != 0;
    *slot = shared ? sharedHandle(path) : new SQLHandle(path, false);
}

void destroyHandle(SQLHandle** slot) {
    if (!slot || !*slot) return;
    if (!(*slot)->isSingle()) delete *slot;
    *slot = nullptr;
}

}  // namespace pvault
