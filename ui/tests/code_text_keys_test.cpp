// Every text key the program's sources ask for by name has a text in the sample table: a missing
// one shows an empty label, button or message and logs a missing-key line each time it is asked
// for. The sources are read as they stand, so a new key without its text fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/texts/text_table.h"
#include "core/tests/support/sample_texts_fixture.h"
#include "platform/tests/source_tree.h"

namespace code_text_keys_test {

// Calls whose first argument is a text key, and what the call appends to it before the lookup.
struct XKeyCall {
    std::string_view name;
    std::string_view suffix;
};
constexpr XKeyCall kKeyCalls[] = {
    {"GetText", ""},        {"GetTextVariant", "tolvq"}, {"Formatted", ""},
    {"FormatChatText", ""}, {"NoticeText", ""},          {"HintAdd", ""},
    {"MakeLabel", ""},      {"AddPageLabel", ""},        {"LeaveWithTip", ""},
    {"WithGameId", ""},
};

// The libraries and the program; tests set their own texts.
constexpr std::string_view kSourceFolders[] = {"core",    "model",  "script",   "ui", "scene",
                                               "effects", "ingame", "frontend", "ai", "net",
                                               "lobby",   "chat",   "app"};

struct XAskedKey {
    std::string key;
    std::string where;
};

bool IsNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The literal keys of the calls in one line; a call behind a line comment does not count.
void CollectLineKeys(std::string_view line, const std::string& where, std::vector<XAskedKey>& out) {
    const std::string_view code = line.substr(0, line.find("//"));
    for (const XKeyCall& call : kKeyCalls) {
        const std::string opening = std::string(call.name) + "(\"";
        for (size_t at = code.find(opening); at != std::string_view::npos; at = code.find(opening, at + 1)) {
            if (at > 0 && IsNamePart(code[at - 1])) continue;  // another function ending in the name
            const size_t keyStart = at + opening.size();
            size_t keyEnd = keyStart;
            while (keyEnd < code.size() && IsNamePart(code[keyEnd])) ++keyEnd;
            // A key built from a literal prefix ("diff_0" + level) is not a key of its own.
            if (keyEnd == keyStart || keyEnd + 1 >= code.size() || code[keyEnd] != '"' ||
                (code[keyEnd + 1] != ')' && code[keyEnd + 1] != ','))
                continue;
            out.push_back(
                {std::string(code.substr(keyStart, keyEnd - keyStart)) + std::string(call.suffix), where});
        }
    }
}

void CollectKeys(const std::string& text, const std::string& file, std::vector<XAskedKey>& out) {
    int line = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++line;
        const std::string_view one(text.data() + start, end - start);
        if (one.find("(\"") != std::string_view::npos)
            CollectLineKeys(one, file + ":" + std::to_string(line), out);
        start = end + 1;
    }
}

std::vector<XAskedKey> KeysOfTheSources() {
    std::vector<XAskedKey> keys;
    const std::filesystem::path root = qrvtest::SourcePath("");
    for (const std::string_view folder : kSourceFolders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::filesystem::path& path = entry.path();
            const std::string relative = std::filesystem::relative(path, root).generic_string();
            if (!entry.is_regular_file() || relative.find("/tests/") != std::string::npos) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            std::ifstream in(path, std::ios::binary);
            CollectKeys(std::string(std::istreambuf_iterator<char>(in), {}), relative, keys);
        }
    }
    return keys;
}

TEST(CodeTextKeys, TheScanFindsTheKeysOfTheCallsOnly) {
    const std::string source =
        "x = GetText(\"plain\");\n"
        "y = GetTextVariant(\"ni_014\");\n"
        "z = Formatted(\"with_args\", n);\n"
        "// GetText(\"commented_out\")\n"
        "w = GetText(\"prefix_\" + std::to_string(n));\n"
        "v = MyGetText(\"other_function\");\n"
        "u = GetText(name);\n";
    std::vector<XAskedKey> keys;
    CollectKeys(source, "sample.cpp", keys);
    std::vector<std::string> found;
    for (const XAskedKey& k : keys) found.push_back(k.key + " " + k.where);
    EXPECT_EQ(found, (std::vector<std::string>{"plain sample.cpp:1", "ni_014tolvq sample.cpp:2",
                                               "with_args sample.cpp:3"}));
}

class CodeTextKeysTest : public qrvtest::SampleTextsFixture {};

TEST_F(CodeTextKeysTest, EveryKeyTheSourcesAskForHasAText) {
    const std::vector<XAskedKey> keys = KeysOfTheSources();
    EXPECT_GT(keys.size(), 300u) << "the sources were read";
    for (const XAskedKey& asked : keys)
        EXPECT_NE(FindTextRecord(gTextTable, asked.key), nullptr)
            << asked.key << " asked for at " << asked.where;
}

}  // namespace code_text_keys_test
