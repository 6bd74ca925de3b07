#include <lz4.h>

#include <algorithm>

#include "pvault/compression.h"

namespace pvault {
namespace {

// No block expands further than this, so a false size bound cannot make a small value allocate much.
constexpr size_t kMaxExpansion = 256;

// `convert` has the signature of the LZ4 block functions: source, destination, source size, capacity.
template <typename Convert>
std::string convertBlock(Convert convert, const std::string& in, int capacity) {
    if (capacity <= 0 || in.size() > LZ4_MAX_INPUT_SIZE) return {};
    std::string out(capacity, '\0');
    out.resize(std::max(0, convert(in.data(), out.data(), static_cast<int>(in.size()), capacity)));
    return out;
}

}  // namespace

void lz4Compress(const std::string& in, std::string& out) {
    if (in.empty()) return;
    out = convertBlock(LZ4_compress_default, in, LZ4_compressBound(static_cast<int>(in.size())));
    out.shrink_to_fit();
}

void lz4Decompress(const std::string& in, std::string& out, int capacity) {
    if (in.empty()) return;
    const size_t limit = std::min<size_t>(std::max(capacity, 0), kMaxExpansion * in.size());
    out = convertBlock(LZ4_decompress_safe, in, static_cast<int>(limit));
    out.shrink_to_fit();
}

Converter compressorFor(int flag) {
    return flag == 0 ? Converter(lz4Compress) : Converter();
}

Converter decompressorFor(int bound) {
    if (bound == 0) return {};
    return [bound](const std::string& in, std::string& out) { lz4Decompress(in, out, bound); };
}

}  // namespace pvault
