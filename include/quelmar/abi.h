/* What every quelmar header needs. The ABI is that of a little-endian machine with 64-bit pointers.
 *
 * Units used throughout:
 *   level     0..4095; linear unless it is called gamma, which is 4095 x (level / 4095)^(1/2.2)
 *   Q10       1024 = 1.0
 *   permille  1000 = 1.0 (HDR ratios, shares, windows, EV)
 */
#ifndef QUELMAR_ABI_H
#define QUELMAR_ABI_H

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QUELMAR_API extern "C" __attribute__((visibility("default")))
#else
#define QUELMAR_API __attribute__((visibility("default")))
#endif

#define QUELMAR_ASSERT_SIZE(tag, bytes) static_assert(sizeof(struct tag) == (bytes), "size of " #tag)
#define QUELMAR_ASSERT_OFFSET(tag, member, bytes) \
    static_assert(offsetof(struct tag, member) == (bytes), "offset of " #tag "." #member)

enum {
    QUELMAR_REVISION = 14678,
    QUELMAR_MAX_BLK_X = 12,
    QUELMAR_MAX_BLK_Y = 9,
    QUELMAR_MAX_BLOCKS = QUELMAR_MAX_BLK_X * QUELMAR_MAX_BLK_Y,
    QUELMAR_CURVE_NODES = 33
};

/* Values of chip_id. Only 3112 and 3118 get packed registers. */
enum { QUELMAR_CHIP_UNSET = 0, QUELMAR_CHIP_3112 = 3112, QUELMAR_CHIP_3116 = 3116, QUELMAR_CHIP_3118 = 3118 };

/* Like printf. One call is one log line. The result is not read. */
typedef int (*quelmar_print_fn)(const char* format, ...);
/* Returns the property's integer value, or that of default_text when it is unset. */
typedef int (*quelmar_get_prop_fn)(const char* key, const char* default_text);
/* The result is not read. */
typedef int (*quelmar_set_prop_fn)(const char* key, const char* value);

struct host_callbacks {
    quelmar_print_fn print;
    quelmar_print_fn print_logi;
    quelmar_get_prop_fn get_prop;
    quelmar_set_prop_fn set_prop;
};
QUELMAR_ASSERT_SIZE(host_callbacks, 32);

/* A dump buffer. The library owns it. */
struct dump_buff {
    uint64_t size; /* bytes */
    void* buffer;
};
QUELMAR_ASSERT_SIZE(dump_buff, 16);

#endif
