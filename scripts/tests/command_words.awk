# Reads the simple commands that shell_commands.awk prints and prints, one a line, "need WORD"
# for the word each runs and "maybe WORD" for a word that may be a command run by the one before
# it (a helper function's argument, what stands after a command held in a variable).
function assignment(w) { return w ~ /^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=/ }
function redirection(w) { return w ~ /^([0-9]+|\{[A-Za-z_][A-Za-z0-9_]*\}|&)?(>>|>&|<&|<>|<<<|<<|>|<)/ }
function bare_redirection(w) { return w ~ /^([0-9]+|\{[A-Za-z_][A-Za-z0-9_]*\}|&)?(>>|>&|<&|<>|<<<|<<|>|<)$/ }
BEGIN {
    split("if then else elif fi do done while until ! { } [[ ]] time coproc", k, " ")
    for (j in k) lead[k[j]] = 1
    split("exec command builtin nohup nice sudo", k, " ")
    for (j in k) runner[k[j]] = 1
}
{
    i = 1
    while (i <= NF) {
        if ($i in lead || assignment($i)) { i++; continue }
        if (redirection($i)) { i += bare_redirection($i) ? 2 : 1; continue }
        break
    }
    if (i > NF || $i == "for" || $i == "select" || $i == "case" || $i == "function" || $i == "in") next
    # Programs that run the one named after their options (timeout also takes a duration first).
    while ($i in runner || $i == "timeout" || $i == "env" || $i == "xargs") {
        w = $i
        i++
        while (i <= NF && ($i ~ /^-/ || redirection($i) || w == "env" && assignment($i)))
            i += bare_redirection($i) || w == "timeout" && ($i == "-s" || $i == "-k") ? 2 : 1
        if (w == "timeout" && i <= NF) i++
    }
    if (i > NF) next
    if ($i ~ /\$/) {
        if (i < NF) print "maybe " $(i + 1)
        next
    }
    print "need " $i
    if (i < NF) print "maybe " $(i + 1)
}
