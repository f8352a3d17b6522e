/*
 * Splits a shader text into a header line and a program body, and accepts the body after a light
 * check that compiles nothing. The header picks the program kind; one pass over the body then
 * refuses unwanted characters and preprocessor lines and pairs the brackets on a stack. The first
 * problem ends the parse through Fail, and *out is written only once every check has passed.
 */
#include "platform/gfx/shader_text.h"

#include <cstring>
#include <vector>

namespace plat::gfx {
namespace {

// Returns false so that a check can report and leave in one statement; a message reads like "(3):
// control character".
bool Fail(std::string* errors, int line, const std::string& text) {
    if (errors) *errors = "(" + std::to_string(line) + "): " + text;
    return false;
}

}  // namespace

bool ParseShaderText(const char* text, size_t size, ShaderProgram* out, std::string* errors) {
    if (!text) return Fail(errors, 1, "no shader text");
    // A text file may carry a terminating zero.
    while (size > 0 && text[size - 1] == '\0') --size;
    std::string source(text, size);
    size_t lineEnd = source.find('\n');
    std::string header = source.substr(0, lineEnd);
    while (!header.empty() && (header.back() == '\r' || header.back() == ' ' || header.back() == '\t'))
        header.pop_back();
    ShaderProgram program;
    if (header == kVertexShaderHeader) {
        program.kind = ShaderProgram::kVertex;
    } else if (header == kPixelShaderHeader) {
        program.kind = ShaderProgram::kPixel;
    } else {
        return Fail(errors, 1, "unknown shader header '" + header.substr(0, 40) + "'");
    }
    // A text without a newline is all header: the body is then empty and fails below for want of a
    // main function.
    std::string body = lineEnd == std::string::npos ? std::string() : source.substr(lineEnd + 1);

    std::vector<char> brackets;
    int line = 2;
    bool lineStart = true;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            continue;
        }
        if (c == '/' && i + 1 < body.size() && body[i + 1] == '/') {
            while (i < body.size() && body[i] != '\n') ++i;
            // Steps back so that the loop's ++i lands on the newline, which still has to raise the
            // line count.
            --i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\r')
            return Fail(errors, line, "control character");
        if (static_cast<unsigned char>(c) > 126) return Fail(errors, line, "character outside plain text");
        if (lineStart && c == '#') return Fail(errors, line, "preprocessor lines are not allowed");
        // Blanks leave lineStart set, so an indented # is refused too.
        if (c != ' ' && c != '\t' && c != '\r') lineStart = false;
        if (c == '(' || c == '{' || c == '[') brackets.push_back(c);
        if (c == ')' || c == '}' || c == ']') {
            const char open = c == ')' ? '(' : c == '}' ? '{' : '[';
            if (brackets.empty() || brackets.back() != open)
                return Fail(errors, line, std::string("unexpected '") + c + "'");
            brackets.pop_back();
        }
    }
    if (!brackets.empty()) return Fail(errors, line, std::string("'") + brackets.back() + "' is not closed");
    if (body.find("void main()") == std::string::npos) return Fail(errors, line, "no 'void main()'");
    program.source = std::move(body);
    *out = std::move(program);
    return true;
}

}  // namespace plat::gfx
