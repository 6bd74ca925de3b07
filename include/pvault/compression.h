// LZ4 compression of BLOB columns.
//
// The row "UncompressedSizeMax" of the table "info_Property" says how a file stores them: raw when it is 0 or
// absent, otherwise as bare LZ4 blocks that decode to at most that many bytes. Empty values are empty in both forms.
#pragma once

#include <string>
#include <vector>

#include "pvault/sql_handle.h"

namespace pvault {

// An empty input leaves `out` as it was; a failure leaves it empty.
void lz4Compress(const std::string& in, std::string& out);
void lz4Decompress(const std::string& in, std::string& out, int capacity);

// Mind the senses: flag 0 compresses, bound 0 does not decompress. The other cases give an empty converter.
Converter compressorFor(int flag);
Converter decompressorFor(int bound);

// Given a null or single-mode handle, the functions below do nothing or return 0.

void createInfoProperty(SQLHandle* h);

// `types` are the column types of "info_Property". They may be empty for reading, but not for writing.
int getUncompressedSizeMax(SQLHandle* h, const StrMap& types);
void setUncompressedSizeMax(SQLHandle* h, const StrMap& types, int value);

// 0, without a query, unless "info_Property" is among `tables`.
int uncompressedSizeMaxIfPresent(SQLHandle* h, const std::vector<std::string>& tables);

// Converts every BLOB column in one transaction and then vacuums, unless the file has that form already.
// A row that cannot be read or written undoes it all. A value that does not decode stays as it is while the rest
// are converted, and leaves SQLITE_CORRUPT in the handle.
void setCompression(SQLHandle* h, bool uncompress);

void vacuum(SQLHandle* h);

}  // namespace pvault
