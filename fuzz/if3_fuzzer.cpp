// The newer interface over several frames: items, sizes, statistics, tuning words and properties.
#include <vector>

#include "support.h"

namespace {

// Items of other sizes, left out, or of types that carry no pointer. Their memory is exactly as large as they say.
struct spoiled_list {
    spoiled_list(fuzz::input& in, const item_list& original) : items(original.items, original.items + original.count) {
        for (int changes = in.ConsumeIntegralInRange(0, 3); changes > 0; --changes) {
            item& entry = items[in.ConsumeIntegralInRange<size_t>(0, items.size() - 1)];
            if (entry.data == nullptr) continue;
            const auto* bytes = static_cast<const std::byte*>(entry.data);
            memory.emplace_back(bytes, bytes + entry.size);
            // Only the first change may grow an item: one that was cut before would bring half a pointer.
            entry.size = in.ConsumeIntegralInRange<uint32_t>(0, entry.size + (memory.size() == 1 ? 8 : 0));
            memory.back().resize(entry.size);
            memory.back().shrink_to_fit();
            entry.data = memory.back().data();
            if (in.ConsumeIntegralInRange(0, 7) == 7)
                entry.type = in.PickValueInArray<uint32_t>({6, 7, 8, 10, 14, 16, 17, UINT32_MAX});
        }
        list = {uint32_t(items.size()), items.data()};
    }

    std::vector<item> items;
    std::vector<std::vector<std::byte>> memory;
    item_list list{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::input in(data, size);
    fuzz::reset_environment();
    fuzz::spoil_properties(in);
    const auto camera = fuzz::make_camera(in);
    const auto cam_id = in.ConsumeIntegral<int8_t>();

    for (int frame = 0; frame < 6 && (frame == 0 || in.remaining_bytes() > 0); ++frame) {
        fuzz::spoil_tuning(in);
        fuzz::spoil_camera(in, *camera);
        if (frame == 0 || in.ConsumeIntegralInRange(0, 7) == 7) {
            const spoiled_list init(in, camera->init_list);
            quelmar_if3_init(cam_id, 1, &init.list, nullptr, nullptr);
        }
        if (in.ConsumeBool()) fuzz::spoil_properties(in);
        if (in.ConsumeIntegralInRange(0, 7) == 7) camera->ltm_meta.reg2.size = fuzz::hostile_word(in);
        const spoiled_list inputs(in, camera->in_list);
        const spoiled_list outputs(in, camera->out_list);
        quelmar_if3_calc(cam_id, 1, &inputs.list, nullptr, &outputs.list);
    }
    quelmar_if3_delete(cam_id, 1);
    return 0;
}
