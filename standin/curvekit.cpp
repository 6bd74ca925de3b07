// A stand-in for the maker's tuning library: one record for every camera and every key.
#include <mutex>

#include "curvekit_control.h"

namespace {

// Guards the words, the flag and the call records below. It is not recursive, so a function that
// holds it must not call another one here that locks it.
constinit std::mutex mutex;
constinit standin::tuning_words tuning = standin::default_tuning();
// Points at the words and does not hold them. A later set_tuning therefore changes what the caller
// of an earlier query sees, and the caller reads through the pointer after the lock is released.
constinit const quelmar::tuning_descriptor descriptor = {tuning.data()};
constinit bool has_tuning = true;
constinit standin::curvekit_calls calls;

}  // namespace

void curvekit_init(int32_t /*cam_id*/, const quelmar::curvekit_init_record* record, size_t /*size*/) {
    const std::lock_guard lock(mutex);
    ++calls.inits;
    calls.last_init = *record;
}

const quelmar::tuning_descriptor* curvekit_db_query(int32_t /*cam_id*/, const quelmar::curvekit_key_record* key,
                                                    size_t /*size*/, uint32_t /*module*/) {
    const std::lock_guard lock(mutex);
    ++calls.queries;
    calls.last_query = *key;
    return has_tuning ? &descriptor : nullptr;
}

int32_t curvekit_db_param_id_by_module(int32_t /*cam_id*/, uint32_t /*module*/) {
    return standin::param_id;
}

void curvekit_db_delete(int32_t /*cam_id*/, const quelmar::curvekit_key_record* record, size_t /*size*/) {
    const std::lock_guard lock(mutex);
    ++calls.deletes;
    calls.last_delete = *record;
}

namespace standin {

void set_tuning(const tuning_words& words) {
    const std::lock_guard lock(mutex);
    tuning = words;
    has_tuning = true;
}

void set_no_tuning() {
    const std::lock_guard lock(mutex);
    has_tuning = false;
}

void reset_curvekit() {
    // Comes before the lock, because set_tuning takes the same mutex and would deadlock if this
    // function already held it.
    set_tuning(default_tuning());
    const std::lock_guard lock(mutex);
    calls = {};
}

curvekit_calls calls_so_far() {
    // The copy is made under the lock, so the counts and the last records belong together.
    const std::lock_guard lock(mutex);
    return calls;
}

}  // namespace standin
