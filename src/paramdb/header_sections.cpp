#include "pvault/header_text.h"

namespace pvault {
namespace {

SectionTag commentBlock(const std::string& structName, const std::string& name, int kind) {
    const std::string tag = structName + "_" + name;
    return {name, tag, "/* " + tag + "+++\n", "\n" + tag + "--- */\n", kind};
}

SectionTag initializerBlock(const std::string& structName, const std::string& name) {
    const std::string tag = structName + "_" + name;
    return {name, tag, "{ // " + tag + "+++\n", "}, // " + tag + "---\n", kValueLines};
}

}  // namespace

SectionSpec makeSectionSpec(const std::string& structName, const std::string& paramName) {
    std::string first;
    std::string second;
    splitParamName(structName, first, second);
    return {
        commentBlock(structName, structName + "Name", kBraceListLines),
        commentBlock(structName, first + "_all_ParamID", kBraceListLines),
        commentBlock(structName, paramName + "Comment", kCommentSection),
        initializerBlock(structName, paramName),
    };
}

void splitParamName(std::string_view name, std::string& first, std::string& second) {
    const size_t firstEnd = name.find('_');
    if (firstEnd == std::string_view::npos) return;
    const size_t secondEnd = name.find('_', firstEnd + 1);
    if (secondEnd == std::string_view::npos) return;

    const std::string whole(name);  // `name` may be one of the outputs
    first = whole.substr(0, firstEnd);
    second = whole.substr(firstEnd + 1, secondEnd - firstEnd - 1);
}

void makeParamName(const std::string& first, const std::string& second, std::string& name) {
    name = first + "_" + second + "_Param";
}

std::string sqlTypeFor(int kind, std::string_view typeName, int numeric) {
    if (kind != kValueLines && kind != kBraceListLines && kind != kAltValueLines) return "";
    if (numeric != 1) return "TEXT";
    return typeName == "double" || typeName == "float" ? "REAL" : "INTEGER";
}

}  // namespace pvault
