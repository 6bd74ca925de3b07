// Files, directories and file names. Functions that return int give 0 for success and 1 for failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pvault/types.h"

namespace pvault {

// Reads up to the end that seeking finds; a pipe, or a file of 2 GiB or more, is a failure. A failure leaves `bytes` as
// it was.
int readFile(const std::string& path, std::string& bytes);

// Refuses empty bytes without touching the file.
int writeFile(const std::string& path, std::string_view bytes);

// There is no quoting and no trimming: a cell cannot hold a comma or a newline.
int readCsv(const std::string& path, Rows& rows);
int writeCsv(const std::string& path, const Rows& rows);

// The entry names without "." and "..", unsorted. Empty when the directory cannot be opened.
std::vector<std::string> listDirectory(const std::string& path);

// The extension starts at the last dot of the whole path, and includes it.
std::string extensionOf(std::string_view path);
std::string replaceExtension(std::string_view path, std::string_view extension);

// "prefix__640x480_10_2.raw" gives 640, 480, 10, 2. After a failure `dims` holds the fields read so far.
int parseRawName(std::string_view name, std::vector<int>& dims);

}  // namespace pvault
