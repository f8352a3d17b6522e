# Reads a bash script and prints its simple commands, one a line, with everything quoted or
# expanded replaced by the word $Q: what stands first on a line is what the script runs. Comments,
# quoted texts (awk programs, messages), ${...}, $((...)), ((...)) and array values are left out;
# $(...), <(...) and >(...) are commands of their own; case patterns are skipped.
# Each $(...) level writes into its own buffer, so that the words after it stay in their command.
function emit(c) { buf[top] = buf[top] c }
function sep() { buf[top] = buf[top] "\n" }
function push() { top++; mode[top] = "C"; depth[top] = 0; buf[top] = "" }
function pop() { done_text = done_text buf[top] "\n"; top--; if (mode[top] == "C") emit("$Q") }
function is_blank(c) { return c == " " || c == "\t" || c == "\n" }
function word_start(i) { return i == 1 || index(" \t\n;|&(){}", substr(s, i - 1, 1)) > 0 }
# The index just after the bracket that closes the one at i (open o, close c), quotes and
# comments skipped.
function skip_group(i, o, c,   depth, ch, q) {
    depth = 0; q = ""
    for (; i <= n; i++) {
        ch = substr(s, i, 1)
        if (q != "") { if (ch == "\\" && q == "\"") i++; else if (ch == q) q = ""; continue }
        if (ch == "'" || ch == "\"") { q = ch; continue }
        if (ch == "\\") { i++; continue }
        if (ch == "#" && is_blank(substr(s, i - 1, 1))) { while (i <= n && substr(s, i, 1) != "\n") i++; continue }
        if (ch == o) depth++
        else if (ch == c && --depth == 0) return i + 1
    }
    return i
}
# The last word emitted (for case ... in).
{ s = s $0 "\n" }
END {
    n = length(s); buf[0] = ""; done_text = ""; top = 0; mode[0] = "C"; depth[0] = 0; incase = 0
    for (i = 1; i <= n; i++) {
        ch = substr(s, i, 1); two = substr(s, i, 2)
        # Inside a double-quoted text only $( ... ) runs something.
        if (mode[top] == "D") {
            if (ch == "\\") { i++; continue }
            if (ch == "\"") { top--; emit("$Q"); continue }
            if (two == "$(" && substr(s, i + 2, 1) != "(") { push(); i++; continue }
            if (two == "${") { i = skip_group(i + 1, "{", "}") - 1; continue }
            continue
        }
        # case patterns: up to the closing ')' of each, after 'in' and after each ';;'.
        if (incase == 2) {
            if (substr(s, i, 4) == "esac" && word_start(i)) { incase = 0; i += 3; sep(); continue }
            if (ch == ")") { incase = 3; sep() }
            continue
        }
        if (incase == 3 && two == ";;") { incase = 2; sep(); i++; continue }
        if (incase == 3 && substr(s, i, 4) == "esac" && word_start(i)) { incase = 0; i += 3; sep(); continue }
        if (ch == "#" && word_start(i)) { while (i <= n && substr(s, i, 1) != "\n") i++; sep(); continue }
        if (ch == "\\") { if (substr(s, i + 1, 1) == "\n") emit(" "); else emit(substr(s, i + 1, 1)); i++; continue }
        if (ch == "'") { while (++i <= n && substr(s, i, 1) != "'"); emit("$Q"); continue }
        if (two == "$'") { i++; while (++i <= n && substr(s, i, 1) != "'") if (substr(s, i, 1) == "\\") i++; emit("$Q"); continue }
        if (ch == "\"") { top++; mode[top] = "D"; buf[top] = ""; continue }
        if (substr(s, i, 3) == "$((") { i = skip_group(i + 1, "(", ")") - 1; emit("$Q"); continue }
        if (two == "((" && word_start(i)) { i = skip_group(i, "(", ")") - 1; sep(); continue }
        if (two == "${") { i = skip_group(i + 1, "{", "}") - 1; emit("$Q"); continue }
        if (two == "=(") { i = skip_group(i + 1, "(", ")") - 1; emit("=$Q"); continue }
        if (two == "$(" || two == "<(" || two == ">(") { push(); i++; continue }
        if (ch == "(") { depth[top]++; sep(); continue }
        if (ch == ")") {
            if (depth[top] == 0 && top > 0) { pop(); continue }
            depth[top]--; sep(); continue
        }
        if ((ch == "{" || ch == "}") && word_start(i) && is_blank(substr(s, i + 1, 1)) ||
            ch == "}" && word_start(i) && index(";)\n", substr(s, i + 1, 1))) { sep(); continue }
        # A redirection's & (>&2, &>file) belongs to its word.
        if (ch == "&" && (index("<>", substr(s, i - 1, 1)) || substr(s, i + 1, 1) == ">")) { emit(ch); continue }
        if (index(";|&\n", ch)) { sep(); continue }
        if (ch == "n" && substr(s, i - 1, 1) == "i" && word_start(i - 1) && is_blank(substr(s, i + 1, 1)) && incase == 1) {
            incase = 2; buf[top] = substr(buf[top], 1, length(buf[top]) - 1); sep(); continue
        }
        emit(ch)
        if (ch == "e" && substr(s, i - 3, 4) == "case" && word_start(i - 3) && is_blank(substr(s, i + 1, 1))) incase = 1
    }
    printf "%s\n%s", buf[0], done_text
}
